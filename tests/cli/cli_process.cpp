// SPDX-License-Identifier: MIT
#include "cli_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "support/temp_folder.h"

// Starts kestrelle-cli as a child process and gathers its exit status and output. The input is
// written to a file first, the child's streams are tied to files, or standard output to a pipe
// without a reader, and the files are read back once the child has ended. As the streams are
// files, the child cannot stall on a full pipe while the parent only waits for it.
extern char** environ;

namespace kestrelle::cli_test {

using test_support::readFile;
using test_support::writeFile;

namespace {

// posix_spawn's file actions and attributes, released on every path.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same spawn objects a second time.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

// The program is started after the child has changed to its work folder, so a relative path would
// be looked up there.
std::string cliPath() {
    return KESTRELLE_CLI_PATH;
}

// Waits for the program without a time limit. Calls that share an ioFolder must not overlap, as
// they use the same three file names.
CliRun runCli(const std::vector<std::string>& words, const std::string& input,
              const std::filesystem::path& workFolder, const std::filesystem::path& ioFolder,
              StandardOutput output) {
    std::filesystem::create_directories(ioFolder);
    const std::string inPath = ioFolder / "stdin";
    const std::string outPath = ioFolder / "stdout";
    const std::string errPath = ioFolder / "stderr";
    writeFile(inPath, input);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, inPath.c_str(), O_RDONLY, 0);
    int closedPipe[2] = {-1, -1};
    if (output == StandardOutput::Closed) {
        // O_CLOEXEC keeps the pipe's own descriptors out of the program; the copy made on
        // descriptor 1 does not inherit the flag. With the read end closed before the start, the
        // first write already finds no reader.
        if (::pipe2(closedPipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        ::close(closedPipe[0]);
        posix_spawn_file_actions_adddup2(&setup.actions, closedPipe[1], 1);
    } else {
        // O_TRUNC matters because a test may run the program several times with the same folder.
        posix_spawn_file_actions_addopen(&setup.actions, 1, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&setup.actions, 2, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions are carried out in the order added, so the stream files are opened before the
    // folder changes and their paths may be relative to the runner's.
    posix_spawn_file_actions_addchdir_np(&setup.actions, workFolder.c_str());
    // A closed output must find SIGPIPE as a shell leaves it, whatever the test runner did.
    sigset_t byDefault;
    sigemptyset(&byDefault);
    sigaddset(&byDefault, SIGPIPE);
    posix_spawnattr_setsigdefault(&setup.attributes, &byDefault);
    // The signal set has no effect without POSIX_SPAWN_SETSIGDEF.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);

    const std::string program = cliPath();
    // The pointers borrow from program and words, which both outlive the call. The casts only
    // satisfy the parameter type of posix_spawn.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not report through errno.
    const int spawned =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // Closed before the check below, so a failed start leaves no descriptor open.
    if (closedPipe[1] >= 0) ::close(closedPipe[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    CliRun run;
    run.exited = WIFEXITED(status);
    // -1 lies outside the 0 to 255 a program can exit with, so no expected status matches a run
    // ended by a signal.
    run.exitStatus = run.exited ? WEXITSTATUS(status) : -1;
    // With a closed output nothing was written to this file in this run; it may be absent or left
    // from an earlier one.
    run.out = output == StandardOutput::Caught ? readFile(outPath) : "";
    run.err = readFile(errPath);
    return run;
}

}  // namespace kestrelle::cli_test
