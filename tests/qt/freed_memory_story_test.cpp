// SPDX-License-Identifier: MIT
// What of an encrypted document's text the process still holds once it is locked: its whole
// readable memory, searched for a word of each of the note's lines, in UTF-8 and in the UTF-16
// of Qt's strings.
#include <sys/prctl.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>
#include "platform/qt/plain_text_view.h"

#include "modal_answer.h"
#include "own_memory_scan.h"
#include "program_fixture.h"
#include "services/freed_memory.h"

namespace kestrelle::qt_testing {
namespace {

// A note of 40 lines, each with the word "Kvorn" and the line's number, encrypted with this
// passphrase.
const char* const kNote = KESTRELLE_TEST_DATA "/marker_note.age";
const char* const kPassphrase = "marker note passphrase";
constexpr int kNoteLines = 40;
// A tenth of the lines: far below the whole text, which the lock once left behind, and above
// what the threads' caches leave when the machine is busy.
constexpr long kAtMostLeftInHeap = kNoteLines / 10;
// A quarter: above the few words of Qt's freed strings, far below one whole copy of the text.
constexpr long kAtMostLeftByQt = kNoteLines / 4;
// "Kvorn", each byte inverted: the test itself holds no copy of it.
constexpr unsigned char kHiddenWord[] = {0xb4, 0x89, 0x90, 0x8d, 0x91};

// The same word as UTF-16LE: each character followed by a zero byte.
std::vector<unsigned char> asUtf16(std::span<const unsigned char> hidden) {
    std::vector<unsigned char> wide;
    for (const unsigned char byte : hidden) {
        wide.push_back(byte);
        wide.push_back(0 ^ kHidingMask);
    }
    return wide;
}

std::vector<MemoryHit> wordsInMemory() {
    std::vector<MemoryHit> hits = findInOwnMemory(kHiddenWord);
    const std::vector<MemoryHit> wide = findInOwnMemory(asUtf16(kHiddenWord));
    hits.insert(hits.end(), wide.begin(), wide.end());
    return hits;
}

// The note is shown, copied and edited, and its recovery copy written; then it is locked.
class LockedNoteStory : public ProgramFixture {
protected:
    void openNote() {
        const QString path = folder_.filePath("note.txt.age");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(kNote), path));
        answerNextModal([](QWidget& window) {
            QTest::keyClicks(window.findChild<QLineEdit*>("txtPassphrase"), kPassphrase);
            window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        main_->openFile(path.toStdString());
        ASSERT_TRUE(main_->documentEncrypted());
    }
    platform::qt::PlainTextView& plainView() {
        return *mainWindow().findChild<platform::qt::PlainTextView*>("RichTextBox1");
    }
    // The words found in memory once the note is locked; each is printed with its mapping.
    std::vector<MemoryHit> wordsLeftOnceLocked() {
        openNote();
        platform::qt::PlainTextView& view = plainView();
        view.setFocus();
        main_->mnuEditSelectAll_Click();
        main_->mnuEditCopy_Click();
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_Return);
        main_->documentEdited();
        main_->settleRecovery();
        // Shown, the text is there: the scan finds it.
        const std::vector<MemoryHit> open = wordsInMemory();
        EXPECT_GE(open.size(), static_cast<std::size_t>(kNoteLines));

        main_->lockDocument();
        EXPECT_TRUE(main_->documentLocked());
        main_->settleRecovery();
        // While the document is encrypted /proc keeps the process's memory from its user; the
        // scan is the process's own.
        prctl(PR_SET_DUMPABLE, 1);
        std::vector<MemoryHit> locked = wordsInMemory();
        std::cout << "while open: " << open.size() << " words of " << kNoteLines
                  << " lines; once locked: " << locked.size() << "\n";
        for (const MemoryHit& hit : locked) std::cout << "  in " << hit.mapping << "\n";
        return locked;
    }
};

class FreedMemoryStory : public LockedNoteStory {
protected:
    void SetUp() override {
        // As the program's main() does first of all.
        services::overwriteFreedMemory();
        LockedNoteStory::SetUp();
    }
};

bool inHeap(const MemoryHit& hit) {
    return hit.mapping.ends_with("[heap]");
}

// glibc's heaps for other threads than the first are mappings of their own, each on a boundary
// of its largest size, 64 MiB; a thread's stack is not.
bool inAnyHeap(const MemoryHit& hit) {
    constexpr unsigned long long kThreadHeapAlignment = 64ULL << 20;
    return inHeap(hit) || std::stoull(hit.mapping, nullptr, 16) % kThreadHeapAlignment == 0;
}

// Of the 40 lines' words none is mostly left in the heap (a few when the machine is busy): the
// unused end of a live block that glibc took from its thread cache, whose blocks M_PERTURB
// overwrites neither when they are freed nor when they are taken again, may hold a line from the
// block's use before. (On a loaded machine a few more are sometimes seen in the stack of a thread
// that has ended, which glibc keeps for the next thread: no heap, and not overwritten. Those are
// printed, not counted.)
TEST_F(FreedMemoryStory, OnceLockedTheHeapKeepsAtMostATenthOfTheLinesWords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "AddressSanitizer's heap keeps freed blocks as they were, whatever M_PERTURB says";
#endif
    const std::vector<MemoryHit> locked = wordsLeftOnceLocked();
    // Mostly none; on a loaded machine the threads' caches leave up to four of the 40. Before
    // the freed memory was overwritten, every line was left several times over (182 words).
    EXPECT_LE(std::count_if(locked.begin(), locked.end(), inHeap), kAtMostLeftInHeap);
}

// With the heap's own overwriting off, the program's own copies of the text are gone all the
// same, since each wipes itself: what stays is Qt's (2 to 4 words, its clipboard's and its
// view's strings). A copy freed as it was would leave a whole text, 40 words more; before the
// cipher's chunks wiped themselves, 60 were left.
TEST_F(LockedNoteStory, WithoutTheHeapsOverwritingTheProgramsOwnCopiesAreGoneToo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's heap keeps freed blocks as they were, wiped or not";
#endif
    const std::vector<MemoryHit> locked = wordsLeftOnceLocked();
    EXPECT_LE(std::count_if(locked.begin(), locked.end(), inAnyHeap), kAtMostLeftByQt);
}

}  // namespace
}  // namespace kestrelle::qt_testing
