// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_signal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

// The handler may only write to a descriptor: the notifier reads the other end
// on the UI thread.
int signal_pipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[0], &byte, 1);
}

}  // namespace

TerminationSignal::TerminationSignal() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signal_pipe[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignal::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal_number, SIG_DFL);
    notifier_.reset();
    for (int& fd : signal_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminationSignal::OnReadable() {
    char buffer[16];
    [[maybe_unused]] const ssize_t read_bytes = ::read(signal_pipe[1], buffer, sizeof buffer);
    emit requested();
}
