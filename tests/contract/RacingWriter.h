// Another process writing the settings file while a test's own writer works,
// as the home screen or orrery-defaults do: it stores the keys "race-0",
// "race-1", ... one update each. A writer that reads outside the writers'
// lock and then replaces the file undoes some of them.
#pragma once

#include "contract/SettingsFile.h"

#include <string>

#include <sys/wait.h>
#include <unistd.h>

class RacingWriter {
public:
    explicit RacingWriter(int keys) : keys_(keys) {
        int started[2];
        if (pipe(started) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(started[0]);
            bool written = true;
            for (int k = 0; k < keys && written; ++k) {
                written = contract::updateSettings({{key(k), foundation::PlistValue(k)}});
                if (k == 0) close(started[1]);  // the race is on once the first key is in
            }
            _exit(written ? 0 : 1);
        }
        close(started[1]);
        char none;
        [[maybe_unused]] const auto ignored = read(started[0], &none, 1);
        close(started[0]);
    }
    RacingWriter(const RacingWriter&) = delete;
    RacingWriter& operator=(const RacingWriter&) = delete;
    ~RacingWriter() { finished(); }

    static std::string key(int k) { return "race-" + std::to_string(k); }

    // The keys "doomed-0", "doomed-1", ... a test deletes while the race runs.
    static std::string doomedKey(int k) { return "doomed-" + std::to_string(k); }
    static foundation::PlistDict doomedKeys(int keys) {
        foundation::PlistDict doomed;
        for (int k = 0; k < keys; ++k) doomed.emplace(doomedKey(k), foundation::PlistValue(k));
        return doomed;
    }

    // Waits for the other process; how many of its keys the file lacks, or -1
    // when the other process failed to write.
    int lostKeys() {
        if (!finished()) return -1;
        const auto settings = contract::readSettings();
        int lost = 0;
        for (int k = 0; k < keys_; ++k) lost += settings && settings->count(key(k)) ? 0 : 1;
        return lost;
    }

private:
    bool finished() {
        if (child_ < 0) return ok_;
        int status = 0;
        ok_ = waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        child_ = -1;
        return ok_;
    }

    int keys_;
    pid_t child_ = -1;
    bool ok_ = false;
};
