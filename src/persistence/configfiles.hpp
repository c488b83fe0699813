// The files of a configuration folder, one row each: the file's name, its reader and its writer,
// in the order of writing and of reading (drafts need the users, replies and threads need the
// tweets). The load, the save, the recovery of an interrupted save, the fuzz targets and the tests
// all loop over this table, and name a file by its enum value.
//
// A writer writes its file completely (flushed and synced) and returns false after printing
// "Gagal Membuat File :(" when it cannot. A reader checks everything it reads; on damage it
// prints one line naming the file and the line, stops, and returns false, leaving what it had
// built in the globals for the load to release (the load then restores the state it had before).
// Each file's unit sets out its format.
//
// Adding a file is one enum value and one row here, and its unit. And the folders: a folder that
// holds some but not all of the files is refused, so every committed folder (samples/, the
// transcript fixtures, fuzz/state and the fuzz corpora) needs the new file too.
#pragma once

#include <string>

enum ConfigFile {
    PENGGUNA_CONFIG,
    KICAUAN_CONFIG,
    BALASAN_CONFIG,
    DRAF_CONFIG,
    UTAS_CONFIG,
    CONFIG_FILE_COUNT
};

struct ConfigFileEntry {
    ConfigFile file;
    const char* name;
    bool (*read)(const char* path);
    bool (*write)(const char* path);
};

extern const ConfigFileEntry CONFIG_FILES[CONFIG_FILE_COUNT];

// The path of the file in folder: the folder, a slash and the file's name.
std::string configPath(const std::string& folder, ConfigFile file);
