// SPDX-License-Identifier: GPL-3.0-or-later
// An engine library for start-up and shutdown tests: it records every call it
// receives, in order, and answers with neutral values.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "arcsnd.h"

namespace {

std::mutex log_mutex;
std::string call_log;
bool shut_down = false;

void Record(const std::string& line) {
    std::lock_guard lock(log_mutex);
    if (shut_down) call_log += "after-shutdown:";
    call_log += line + "\n";
}

std::string OwnDirectory() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&Record), &info);
    std::string path = info.dli_fname ? info.dli_fname : "";
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

extern "C" {

int32_t arcsnd_init(void*, arcsnd_callback) {
    Record("init");
    return 0;
}

int32_t arcsnd_run(int32_t command, int32_t argument) {
    // The periodic call is logged once per run of calls, or the log would grow
    // by fifty lines a second.
    static bool last_was_pump = false;
    const bool pump = command == ARCSND_CMD_PUMP;
    if (!(pump && last_was_pump))
        Record("run " + std::to_string(command) + " " + std::to_string(argument));
    last_was_pump = pump;
    return 0;
}

void arcsnd_setoption(int32_t option, int32_t value) {
    Record("option " + std::to_string(option) + " " + std::to_string(value));
}

int32_t arcsnd_get_info_int(int32_t query, int32_t argument) {
    Record("int " + std::to_string(query) + " " + std::to_string(argument));
    return 0;
}

const char* arcsnd_get_info_str(int32_t query, int32_t argument) {
    Record("str " + std::to_string(query) + " " + std::to_string(argument));
    return query == ARCSND_TEXT_VERSION ? "9.9.9" : nullptr;
}

void arcsnd_shutdown(void) {
    const bool settings_exist = access((OwnDirectory() + "wicket.ini").c_str(), F_OK) == 0;
    Record(settings_exist ? "shutdown with wicket.ini present" : "shutdown");
    std::lock_guard lock(log_mutex);
    shut_down = true;
}

// Test access to the record.
const char* recording_engine_log(void) {
    static std::string copy;
    std::lock_guard lock(log_mutex);
    copy = call_log;
    return copy.c_str();
}

void recording_engine_reset(void) {
    std::lock_guard lock(log_mutex);
    call_log.clear();
    shut_down = false;
}
}
