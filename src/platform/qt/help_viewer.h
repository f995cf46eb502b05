// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTextBrowser>

namespace kestrelle::platform::qt {

// The help viewer: a window of its own that shows a help file, a page of HTML, from its top.
class HelpViewer final : public QTextBrowser {
public:
    HelpViewer();

    // Shows the file from its top and brings the viewer forward. A file that cannot be read is
    // shown as a message that names it and says why.
    void open(const QString& path);

private:
    void showMessage(const QString& path, const QString& reason);
};

// Where the help file of this name is: the name itself when it names a file (a relative name
// in the current folder), otherwise its copy in the data folder, when there is one. Gives the
// name unchanged when neither exists, for the viewer to report.
QString findHelpFile(const QString& name, const QString& dataFolder);

// The folder that the program's data is installed in.
QString installedDataFolder();

}  // namespace kestrelle::platform::qt
