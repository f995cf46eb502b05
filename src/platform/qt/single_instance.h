// SPDX-License-Identifier: MIT
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrelle::platform::qt {

// One program per user and display: the first start listens on a local socket named after the
// display, in a folder of the user's alone under $XDG_RUNTIME_DIR; a later start hands its files
// to it and ends. Both ends check that the other is the same user's (SO_PEERCRED), and a folder
// that is not the user's own, or that others may write, is never used.
class SingleInstance final : public QObject {
public:
    // Where the socket of this user and display lives: <runtime folder>/kestrelle/<display>.
    static QString socketPathForThisDisplay();

    // What a start became.
    struct Claim {
        bool handedOver = false;  // the running program took the files: this start ends
        std::unique_ptr<SingleInstance> instance;  // or this start is that program now
        std::string refusal;  // neither: why (this start then runs as a program of its own)
    };
    // Hands the files to the program listening at `socketPath`, or, when none does, listens
    // there itself; the files of later starts then go to `handed`, on the interface thread.
    static Claim claim(const QString& socketPath, const std::vector<std::string>& files,
                       std::function<void(std::vector<std::string>)> handed);

    ~SingleInstance() override;

private:
    explicit SingleInstance(std::function<void(std::vector<std::string>)> handed);
    void take();

    QLocalServer server_;
    std::function<void(std::vector<std::string>)> handed_;
};

}  // namespace kestrelle::platform::qt
