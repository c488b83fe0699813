// A cheap stand-in for password hashing in the fuzz targets. A real yescrypt hash costs tens of
// milliseconds, so every DAFTAR, MASUK or clear-text password line of a fuzz input would cost
// that much. Here a hash is a keyed FNV digest in the same text form ("$y$j9T$salt$43 chars"),
// so the program's own checks of the stored form still pass. The password "rahasia" of the
// sample users is hashed for real (once per setting), so the committed sample logs in as it
// does in the program.
#include <crypt.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

const char* const ALPHABET = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char* const FIXED_SETTING = "$y$j9T$fuzzfuzzfuzzfuzzfuzz..";

// The setting part of a setting or of a whole stored line: everything before the fourth '$'.
std::string settingOf(const char* s) {
    std::string out;
    int dollars = 0;
    for (const char* p = s; *p != '\0'; p++) {
        if (*p == '$' && ++dollars == 4)
            break;
        out += *p;
    }
    return out;
}

std::string fakeHash(const char* phrase, const std::string& setting) {
    std::string out = setting + "$";
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const char* p) {
        for (; *p != '\0'; p++) {
            h ^= static_cast<unsigned char>(*p);
            h *= 1099511628211ULL;
        }
        h ^= 0xff;
        h *= 1099511628211ULL;
    };
    mix(setting.c_str());
    mix(phrase);
    for (int i = 0; i < 43; i++) {
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ULL;
        out += ALPHABET[(h >> 58) & 63];
    }
    return out;
}

using CryptRn = char* (*)(const char*, const char*, void*, int);

}  // namespace

extern "C" char* crypt_rn(const char* phrase, const char* setting, void* data, int size) noexcept {
    if (phrase == nullptr || setting == nullptr || data == nullptr ||
        size < static_cast<int>(sizeof(struct crypt_data)))
        return nullptr;
    std::string s = settingOf(setting);
    if (s.compare(0, 3, "$y$") != 0)
        return nullptr;
    std::string result;
    if (strcmp(phrase, "rahasia") == 0) {
        static std::map<std::string, std::string> known;
        auto it = known.find(s);
        if (it == known.end()) {
            auto real = reinterpret_cast<CryptRn>(dlsym(RTLD_NEXT, "crypt_rn"));
            if (real == nullptr)
                abort();
            char* r = real(phrase, s.c_str(), data, size);
            if (r == nullptr || r[0] == '*')
                return nullptr;
            it = known.emplace(s, std::string(r)).first;
        }
        result = it->second;
    } else {
        result = fakeHash(phrase, s);
    }
    char* output = static_cast<struct crypt_data*>(data)->output;
    memcpy(output, result.c_str(), result.size() + 1);
    return output;
}

extern "C" char* crypt_gensalt_ra(const char* prefix, unsigned long, const char*, int) noexcept {
    if (prefix == nullptr || strcmp(prefix, "$y$") != 0)
        return nullptr;
    return strdup(FIXED_SETTING);
}
