#include "persistence/tweetsfile.hpp"

#include "persistence/configline.hpp"
#include "persistence/fieldcodec.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "tweets/ADT_Kicauan.hpp"
#include "tweets/listdinkicauan.hpp"

namespace {

// The shortest a tweet can be in its file: its id, an empty text, a one-digit count of likes,
// an empty author and the date-time, each with its line end.
constexpr long long MIN_TWEET_BYTES = 2 + 1 + 2 + 1 + DATETIME_TEXT_LENGTH + 1;

// Grows the new tweet list at once to the capacity that appending n tweets one by one would
// leave it with (100, 150, 200, ...), so a large file is not copied over and over. A count
// larger than the file can hold grows it no further than the file can fill. False when there is
// no memory for it: growing 50 slots at a time instead would only fail later and far slower.
bool presizeTweetList(const ConfigLines& in, int n) {
    long long want = in.recordsThatFit(n, MIN_TWEET_BYTES);
    long long room = ListKicauanData.capacity - 1;
    if (want <= room)
        return true;
    long long steps = (want - room + KICAU_GROWTH - 1) / KICAU_GROWTH;
    return expandListKicau(&ListKicauanData, static_cast<int>(steps * KICAU_GROWTH));
}

constexpr int PREFETCH_AHEAD = 8;
constexpr int FILL_AHEAD = 96;

void prefetchTexts(const Kicauan& k) {
    __builtin_prefetch(&k.text.chars[0]);
    __builtin_prefetch(&k.text.chars[32]);
    __builtin_prefetch(&k.text.length);
    __builtin_prefetch(&k.author.chars[0]);
    __builtin_prefetch(&k.author.length);
}

void prefetchForFilling(const Kicauan& k) {
    __builtin_prefetch(&k.author.chars[0], 1);
    __builtin_prefetch(&k.author.length, 1);
    __builtin_prefetch(&k.text.chars[0], 1);
    __builtin_prefetch(&k.text.chars[48], 1);
    __builtin_prefetch(&k.text.length, 1);
}

}  // namespace

bool WriteKicauanConfig(const char* path) {
    SaveFile s;
    if (!startConfigWrite(path, &s))
        return false;
    SaveFile* f = &s;
    int n = ListKicauanData.buffer != nullptr ? ListKicauanData.neff : 0;
    putInt(f, n);
    for (int i = 1; i <= n; i++) {
        const Kicauan& k = ListKicauanData.buffer[i];
        // The save waits on memory, not on work: the texts of a tweet further on are asked for
        // while this one is written.
        if (i + PREFETCH_AHEAD <= n)
            prefetchTexts(ListKicauanData.buffer[i + PREFETCH_AHEAD]);
        putInt(f, i);
        putText(f, k.text);
        putInt(f, k.likes);
        putText(f, k.author);
        putDatetime(f, k.datetime);
    }
    return finishConfigWrite(&s);
}

bool ReadKicauanConfig(const char* path) {
    releasePart(&ListKicauanData);
    ConfigLines in(path);
    if (!CreateListDinKicauan(&ListKicauanData, LOADED_TWEET_SLOTS))
        return in.refuseMemory();
    CURRENT_ID_KICAUAN = 0;
    int n;
    if (!in.count(&n))
        return false;
    if (!presizeTweetList(in, n))
        return in.refuseMemory();
    for (int k = 1; k <= n; k++) {
        // Where the list has room (a presized list has it for every tweet its file can hold),
        // the tweet is read straight into its slot, which counts only once it is whole: a
        // refusal leaves the list as it was.
        ListDinKicauan& list = ListKicauanData;
        bool inPlace = list.neff < list.capacity - 1;
        Kicauan read;
        Kicauan* tweet = inPlace ? &list.buffer[list.neff + 1] : &read;
        // The load waits on the memory it fills, not on its parsing: the lines that a tweet
        // further on will take are asked for while this one is read.
        if (list.neff + 1 + FILL_AHEAD < list.capacity)
            prefetchForFilling(list.buffer[list.neff + 1 + FILL_AHEAD]);
        int id;
        // Ids are positions: the id line must be a number, its value is not used.
        if (!in.number(&id))
            return false;
        if (!in.text(&tweet->text))
            return false;
        if (!in.count(&tweet->likes))
            return false;
        if (!in.author(&tweet->author))
            return false;
        if (!in.datetime(&tweet->datetime))
            return false;
        tweet->replyCounter = 0;
        if (inPlace) {
            list.neff++;
            CURRENT_ID_KICAUAN++;
        } else if (!insertLastKicau(&list, read)) {
            return in.refuseMemory();
        }
    }
    return in.finish();
}
