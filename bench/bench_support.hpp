// What the benchmark programs share: the size of a saved folder.
#pragma once

#include <sys/stat.h>

#include <string>

#include "persistence/configfiles.hpp"

// The bytes of the configuration files in dir; a missing file counts as empty.
inline long long folderBytes(const std::string& dir) {
    long long total = 0;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        struct stat st;
        if (stat(configPath(dir, c.file).c_str(), &st) == 0)
            total += st.st_size;
    }
    return total;
}
