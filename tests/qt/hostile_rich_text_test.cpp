// SPDX-License-Identifier: MIT
// Rich text of any size and shape settles: shown, and Qt's layout, which runs from its timers
// after the document is shown, done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <string>
#include <utility>

#include "platform/qt/document_control.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_rich_text_box.h"
#include "support/hostile_rtf.h"
#include "support/quiet_span.h"

namespace kestrelle::platform::qt {
namespace {

constexpr int kLineWidthTwips = 9360;
// Generous, for a loaded machine of two cores: each settles in about a second here, and one
// that does not settle keeps a core busy for good.
constexpr qint64 kBoundMs = 60'000;
// Idle: the processor time grew by at most kQuietCpuMs over the last kQuietSpanMs.
constexpr double kQuietSpanMs = 500;
constexpr double kQuietCpuMs = 25;
constexpr int kSampleMs = 20;

// Runs the event loop until the program is idle; false when it is still busy after the bound.
// A layout that never settles runs in steps from a timer, so the sampler's turns come between.
bool settles(const QElapsedTimer& since) {
    test_support::QuietSpan quiet(kQuietSpanMs, kQuietCpuMs);
    bool idle = false;
    QEventLoop loop;
    QTimer sampler;
    sampler.setInterval(kSampleMs);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const qint64 now = since.elapsed();
        idle = quiet.sample(static_cast<double>(now)).has_value();
        if (idle || now >= kBoundMs) loop.quit();
    });
    sampler.start();
    loop.exec();
    return idle;
}

// Paragraphs that each fill most of a line of the window, well short of too tall for it: each
// would wrap into several lines in the width of a view not yet shown.
std::string rtfOfFullLines() {
    constexpr int kParagraphs = 25'000;
    std::string rtf = "{\\rtf1\\ansi\\pard ";
    for (int i = 0; i < kParagraphs; ++i) {
        rtf += "word word word word word word word word word word word word word\\par ";
    }
    return rtf + "}";
}

TEST(HostileRichText, EveryShapeSettlesAndOneTooTallShowsAsPlainText) {
    const struct {
        const char* shape;
        std::string rtf;
        ShowOutcome outcome;
    } rows[] = {
        {"480,000 line breaks in one paragraph", test_support::rtfOfLineBreaks(),
         ShowOutcome::ShownAsPlainText},
        {"480,000 paragraphs", test_support::rtfOfParagraphs(), ShowOutcome::ShownAsPlainText},
        // After plain text, while the rich view is hidden: its height is told at the width that
        // view takes when shown.
        {"25,000 full lines", rtfOfFullLines(), ShowOutcome::Shown},
        {"50,000 distinct formats", test_support::rtfOfDistinctFormats(), ShowOutcome::Shown},
    };
    QtPlatform platform;
    const std::unique_ptr<MainWindow> main = platform.loadMainWindow({});
    ControlSpec control;
    control.kind = ControlKind::RichText;
    control.name = "RichTextBox1";
    control.place = {0, 0, 15000, 10000};
    FormSpec design;
    design.name = "RTFPrint";
    design.size = {kLineWidthTwips + 200, 10000};
    design.border = BorderStyle::None;
    design.controls = {control};
    const std::unique_ptr<Window> window = platform.loadWindow(design);
    RichTextBox& box = window->richTextBox("RichTextBox1");
    platform.printer().setTargetDevice(box, kLineWidthTwips);
    main->show();
    window->show();
    const auto& shown =
        *static_cast<QtMainWindow&>(*main).widget().findChild<DocumentControl*>("RichTextBox1");
    for (const auto& row : rows) {
        QElapsedTimer since;
        since.start();
        EXPECT_EQ(box.showDocument(text::DecodedDocument::fromBytes(row.rtf)), row.outcome)
            << row.shape;
        EXPECT_TRUE(settles(since)) << row.shape << ": still busy after " << kBoundMs << " ms";
        EXPECT_EQ(shown.showsPlainText(), row.outcome == ShowOutcome::ShownAsPlainText)
            << row.shape;
        EXPECT_EQ(box.Text().substr(0, 9),
                  row.outcome == ShowOutcome::Shown ? "word word" : "line\nline")
            << row.shape;
    }
}

}  // namespace
}  // namespace kestrelle::platform::qt
