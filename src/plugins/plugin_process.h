// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>

// A plugin's program running in its own process, its standard input, output and error on
// pipes that this side reads and writes without blocking. Its working folder is the
// temporary folder, as age gives it, since a plugin may assume nothing of it. It ends with
// this object: killed if it has not ended by itself, and always reaped.
namespace kestrelle::plugins {

class PluginProcess {
public:
    // Starts `path` with the one argument; throws std::system_error when it cannot start.
    PluginProcess(const std::string& path, const std::string& argument);
    ~PluginProcess();
    PluginProcess(const PluginProcess&) = delete;
    PluginProcess& operator=(const PluginProcess&) = delete;

    int input() const { return input_; }    // the plugin's standard input, for writing
    int output() const { return output_; }  // its standard output, for reading
    int errors() const { return errors_; }  // its standard error, for reading

    // What was written, at most `bytes.size()` bytes; 0 when the pipe is full. Throws
    // std::system_error when the plugin has closed its input (EPIPE), without SIGPIPE.
    std::size_t writeSome(std::span<const unsigned char> bytes);
    // Closes the plugin's standard input: it has been told all.
    void closeInput();

    // Waits at most `limit` for the plugin to end by itself, then kills it; reaped either way.
    void end(std::chrono::milliseconds limit);
    // Kills it at once and reaps it.
    void kill();

private:
    void reap();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
};

// What was read into `room`: 0 at the end of the pipe, empty when nothing is there yet.
// Throws std::system_error on another failure.
std::optional<std::size_t> readSome(int fd, std::span<unsigned char> room);

}  // namespace kestrelle::plugins
