/*
 * Ties each configuration file to its name, reader and writer in one constant table, and builds a
 * file's path from its row. The table is indexed directly by the enum value, so the order of its
 * rows matters.
 */
#include "persistence/configfiles.hpp"

#include "persistence/draftsfile.hpp"
#include "persistence/repliesfile.hpp"
#include "persistence/threadsfile.hpp"
#include "persistence/tweetsfile.hpp"
#include "persistence/usersfile.hpp"

constexpr ConfigFileEntry CONFIG_FILES[CONFIG_FILE_COUNT] = {
    {PENGGUNA_CONFIG, "pengguna.config", ReadPenggunaConfig, WritePenggunaConfig},
    {KICAUAN_CONFIG, "kicauan.config", ReadKicauanConfig, WriteKicauanConfig},
    {BALASAN_CONFIG, "balasan.config", ReadBalasanConfig, WriteBalasanConfig},
    {DRAF_CONFIG, "draf.config", ReadDrafConfig, WriteDrafConfig},
    {UTAS_CONFIG, "utas.config", ReadUtasConfig, WriteUtasConfig},
};

namespace {
constexpr bool rowsInEnumOrder() {
    // An omitted row would leave a zeroed entry at the end, and its null name fails the build
    // here.
    for (int i = 0; i < CONFIG_FILE_COUNT; i++)
        if (CONFIG_FILES[i].file != i || CONFIG_FILES[i].name == nullptr)
            return false;
    return true;
}
static_assert(rowsInEnumOrder(), "one row per file, in the order of the enum");
}  // namespace

std::string configPath(const std::string& folder, ConfigFile file) {
    return folder + "/" + CONFIG_FILES[file].name;
}
