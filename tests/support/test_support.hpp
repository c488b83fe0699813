// Helpers shared by the unit tests: run code with a stdin script and capture its stdout, reset
// the global state between cases, scratch folders, and build users without paying for password
// hashing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "users/pengguna.hpp"

// Runs body with `input` as its standard input and returns what it wrote to standard output.
// The console scanner's end-of-input fact is reset first, so every run starts fresh.
std::string runWithInput(const std::string& input, const std::function<void()>& body);
// Runs body and returns what it wrote to standard error.
std::string captureStderr(const std::function<void()>& body);

// Replaces every date-time text DD/MM/YYYY HH:MM:SS with that literal mask.
std::string maskDates(const std::string& text);

// Empties the console scanner's word and character and clears its end flags.
void resetScanner();

// A Word from a C++ string (cut at 280 characters).
Word W(const std::string& s);
std::string S(const Word& w);
// The next word of standard input, read from the empty word as a command word is: what an
// answer left in the stream.
Word readNextWord();

// A stored hash of the password "rahasia", made once, so tests need not hash.
extern const char* const kRahasiaHash;

// Registers a user the way Daftar does (empty profile, default picture, empty drafts), with the
// password "rahasia"; returns the new id.
int addTestUser(const std::string& name, int jenisAkun = 0);
// Logs the user in the way Masuk does (copy of the record, isLoggedIn).
void loginAs(const std::string& name);
// Makes two registered users friends through the graph.
void makeFriends(const std::string& a, const std::string& b);
// The users of the content commands' cases: alice (public) and bob (private) are friends; carol
// (public) and dave (private) have no friends.
void addPrivacyTestUsers();
// Appends a tweet of author, stamped 05/03/2024 09:07:03, without likes; returns its id.
int addTestTweet(const std::string& author, const std::string& text);

// The state of a program that has just loaded an empty folder (buildEmptyLoadedState): tweet
// list, reply table and thread list with their first slots, no users.
void prepareEmptyLoadedState();

// A scratch folder, removed with everything in it when the case ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Releases the whole state before and after every case, and starts each case from the state of
// a freshly loaded empty folder.
class StateTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};
