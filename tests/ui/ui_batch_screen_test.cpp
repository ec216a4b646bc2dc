// The batch screen's state machine through real runs on temporary files: file choice, options
// confirmed or cancelled, a bad file in the middle, an existing RECALC, abort between files, a
// window that refuses to close while running, and names with blanks and Cyrillic letters.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "ui/batch_screen.hpp"
#include "ui/field_look.hpp"
#include "ui/qt_text.hpp"
#include "ui/recording_dialog_service.hpp"

namespace {

// Help lines of format A; the empty middle entry becomes the blank line that startsIdle expects
// between "help of A" and "second line", so the screen joins help lines with newlines.
constexpr std::string_view kHelpA[] = {"help of A", "", "second line"};
// Single help line of format B; when B refuses, the help box shows the refusal text, one blank
// line, then this line.
constexpr std::string_view kHelpB[] = {"help of B"};

// Copies every line, refuses a line "bad".
common::ConvertResult copyLines(const common::ConvertJob& job) {
    // ConvertFileLines calls the lambda once per line; returning false makes that line fail, which
    // the log reports by number, e.g. "Ошибка в строке 2" for the file whose second line is "bad".
    return common::ConvertFileLines(job, [](std::string_view line, std::string& out) {
        // Exact comparison, so only a line that is exactly "bad" fails; "bad line" would be
        // copied.
        if (line == "bad") return false;
        // The line is copied unchanged; threeFilesWithABadSecondOne shows the written file ends
        // each line with CRLF even when the source line had no terminator ("q" becomes "q\r\n").
        out.assign(line);
        return true;
    });
}

}  // namespace

// QtTest runs each private slot as a test case with init before and cleanup after it, so every
// case starts with a fresh screen, a fresh temporary folder and default format knobs.
class BatchScreenTest : public QObject {
    Q_OBJECT

    // What the test formats do; changed by the tests before they act.
    bool choosableB_ = true;
    // Answer of format B's options step; false acts as a cancelled options dialog and discards the
    // chosen files.
    bool confirmB_ = true;
    // Counts calls to B's confirmOptions, so a test can see that the options step really ran.
    int optionsShown_ = 0;
    // Called by format A's converter before each file; it lets a test act in the middle of a run,
    // as the abort test does.
    std::function<void(const common::ConvertJob&)> beforeConvert_;

    // Answers file dialogs from the fileAnswers queue and records each request in fileDialogs;
    // init replaces it with an empty one.
    ui::RecordingDialogService dialogs_;
    // Rebuilt in init and destroyed in cleanup, so no state carries from one case to the next.
    std::unique_ptr<ui::BatchScreen> screen_;
    // QTemporaryDir deletes its folder when destroyed, so replacing it in init removes the
    // previous case's files and RECALC folder.
    std::unique_ptr<QTemporaryDir> dir_;

    // Finds a widget by objectName; qFatal aborts the whole test run, not just the current case,
    // when a control name is wrong.
    template <class T>
    T* control(const char* name) {
        T* found = screen_->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QString log() { return control<QPlainTextEdit>("LogBox")->toPlainText(); }
    // The trailing slash lets callers append a bare file name or "RECALC/...".
    QString folder() { return dir_->path() + QLatin1Char('/'); }
    // Opened without the Text flag, so the bytes land unchanged and tests control CR and LF
    // exactly; returns the full path the file dialog answer needs.
    QString writeFile(const QString& name, const QByteArray& content) {
        QFile file(folder() + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write test file");
        return file.fileName();
    }
    // A simulated mouse click: a disabled button ignores it, as a user's click would be.
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

    // The combo lists the formats in this order; batchFormat counts from 1, so A is 1 and B is 2.
    std::vector<ui::BatchFormat> formats() {
        ui::BatchFormat a;
        a.info = {
            "A", "Списки координат (*.txt, *.*)|*.*", {std::begin(kHelpA), std::end(kHelpA)}, "a"};
        // The converter captures this and reads beforeConvert_ when each file is converted, so a
        // hook set after the screen is built still takes effect.
        a.makeConverter = [this] {
            return [this](const common::ConvertJob& job) {
                if (beforeConvert_) beforeConvert_(job);
                return copyLines(job);
            };
        };
        // The run log prints this summary line right under the finished or stopped banner.
        a.summaryLine = [] { return std::string("Сводка A"); };
        ui::BatchFormat b;
        b.info = {"B",
                  "Карты польского формата (*.mp)|*.mp",
                  {std::begin(kHelpB), std::end(kHelpB)},
                  "b"};
        // An empty string lets B be chosen; any other text disables ChooseButton and is placed
        // above B's help.
        b.refusal = [this] { return choosableB_ ? std::string() : std::string("нет выбора"); };
        // Shown after the file dialog returns files; its result decides whether the selection is
        // kept.
        b.confirmOptions = [this](QWidget*) {
            ++optionsShown_;
            return confirmB_;
        };
        // B's converter has no hook, so beforeConvert_ affects only runs on format A.
        b.makeConverter = [] { return common::FileConverter(copyLines); };
        b.summaryLine = [] { return std::string("Сводка B"); };
        return {a, b};
    }

    // Chooses `paths` on the current format.
    void choose(const QStringList& paths) {
        // The answer must be queued before the click, because the click opens the recorded dialog
        // at once and takes the front answer.
        dialogs_.fileAnswers.push_back(paths);
        click("ChooseButton");
    }

  private slots:
    // Resets every knob before formats() is called, since the format lambdas read these members.
    void init() {
        choosableB_ = true;
        confirmB_ = true;
        optionsShown_ = 0;
        beforeConvert_ = nullptr;
        dialogs_ = {};
        // QTemporaryDir replaces XXXXXX with a unique suffix; the name keeps a blank and Cyrillic
        // letters so every path in every case has them.
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                               QStringLiteral("/полевые данные XXXXXX"));
        QVERIFY(dir_->isValid());
        screen_ = std::make_unique<ui::BatchScreen>(formats(), dialogs_);
        screen_->show();
        // Waits until the window is really shown; the log test depends on real widget geometry and
        // scrolling.
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    }

    void cleanup() { screen_.reset(); }

    // Fresh screen: nothing chosen, running impossible, format choice still editable.
    void startsIdle() {
        QCOMPARE(screen_->windowTitle(), QStringLiteral("Конвертирование файлов"));
        QCOMPARE(control<QPlainTextEdit>("FileListBox")->toPlainText(),
                 QStringLiteral("Выбор более 1000 файлов нежелателен!"));
        QCOMPARE(control<QPlainTextEdit>("HelpBox")->toPlainText(),
                 QStringLiteral("help of A\n\nsecond line"));
        QVERIFY(!control<QPushButton>("RunButton")->isEnabled());
        QVERIFY(control<QPushButton>("ChooseButton")->isEnabled());
        QCOMPARE(ui::backgroundColour(*control<QComboBox>("FormatList")), ui::editableColour());
        QCOMPARE(control<QLabel>("SelectedCountLabel")->text(), QStringLiteral("0"));
    }

    void formatChangeShowsHelpAndChooseRule() {
        // Set before switching, because the refusal is read when B becomes current.
        choosableB_ = false;
        // Key_Down on the combo moves to the next entry, format B.
        QTest::keyClick(control<QComboBox>("FormatList"), Qt::Key_Down);
        QCOMPARE(screen_->batchFormat(), 2);
        // The reason stands above the help.
        QCOMPARE(control<QPlainTextEdit>("HelpBox")->toPlainText(),
                 QStringLiteral("нет выбора\n\nhelp of B"));
        QVERIFY(!control<QPushButton>("ChooseButton")->isEnabled());
        // Back on A, which has no refusal, the choice is allowed again.
        QTest::keyClick(control<QComboBox>("FormatList"), Qt::Key_Up);
        QVERIFY(control<QPushButton>("ChooseButton")->isEnabled());
    }

    // Passing the format's filter string unchanged to the dialog service is what this checks,
    // along with the title.
    void fileDialogGetsTitleAndFilterAndCancelChangesNothing() {
        click("ChooseButton");  // no scripted answer: the user cancels
        QCOMPARE(dialogs_.fileDialogs.size(), std::size_t{1});
        QCOMPARE(dialogs_.fileDialogs[0].title, QStringLiteral("Открыть"));
        QCOMPARE(dialogs_.fileDialogs[0].filter,
                 QStringLiteral("Списки координат (*.txt, *.*)|*.*"));
        QCOMPARE(screen_->selectedCount(), std::size_t{0});
        QVERIFY(control<QPushButton>("ChooseButton")->isEnabled());
    }

    void cancelledOptionsLeaveTheScreenAsBefore() {
        // The .mp name matches B's filter; format B is the one with an options step.
        const QString file = writeFile(QStringLiteral("a.mp"), "x\n");
        QTest::keyClick(control<QComboBox>("FormatList"), Qt::Key_Down);
        const QString helpBefore = control<QPlainTextEdit>("HelpBox")->toPlainText();
        confirmB_ = false;
        // The options step is refused, so the whole choice must be undone.
        choose({file});
        QCOMPARE(optionsShown_, 1);
        QCOMPARE(screen_->selectedCount(), std::size_t{0});
        QCOMPARE(control<QPlainTextEdit>("FileListBox")->toPlainText(),
                 QStringLiteral("Выбор более 1000 файлов нежелателен!"));
        QVERIFY(control<QComboBox>("FormatList")->isEnabled());
        QCOMPARE(ui::backgroundColour(*control<QComboBox>("FormatList")), ui::editableColour());
        QVERIFY(control<QPushButton>("ChooseButton")->isEnabled());
        QVERIFY(!control<QPushButton>("RunButton")->isEnabled());
        // The help text must not change either, even though a file dialog was shown.
        QCOMPARE(control<QPlainTextEdit>("HelpBox")->toPlainText(), helpBefore);
        // Confirmed the second time, the choice stands.
        confirmB_ = true;
        choose({file});
        QCOMPARE(screen_->selectedCount(), std::size_t{1});
        QVERIFY(!control<QComboBox>("FormatList")->isEnabled());
        // Once files are accepted the format is locked and the combo shows the read-only colour.
        QCOMPARE(ui::backgroundColour(*control<QComboBox>("FormatList")), ui::readOnlyColour());
    }

    void threeFilesWithABadSecondOne() {
        const QStringList files{writeFile(QStringLiteral("точки 1.txt"), "p1,1\r\np2,2\r\n"),
                                writeFile(QStringLiteral("точки 2.txt"), "p1,1\nbad\nlast"),
                                writeFile(QStringLiteral("точки 3.txt"), "q")};
        choose(files);
        QCOMPARE(control<QLabel>("SelectedCountLabel")->text(), QStringLiteral("3"));
        // The list numbers each path from 1 and shows it with native separators.
        QCOMPARE(control<QPlainTextEdit>("FileListBox")->toPlainText(),
                 QDir::toNativeSeparators(
                     QStringLiteral("1. %1\n2. %2\n3. %3").arg(files[0], files[1], files[2])));
        // With files chosen, only a run or a reset is possible; choosing more is blocked.
        QVERIFY(!control<QPushButton>("ChooseButton")->isEnabled());
        QVERIFY(control<QPushButton>("RunButton")->isEnabled());

        // The whole run finishes inside this click; the log is checked right after it returns.
        click("RunButton");
        // Only the failed file gets lines before the banner; the totals count 3 processed, 2
        // created, 1 error.
        QCOMPARE(log(), QStringLiteral("Ошибка обработки - файл 2: точки 2.txt\n"
                                       "Ошибка в строке 2\n"
                                       "Файл не создан.\n"
                                       "\n"
                                       "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********\n"
                                       "Сводка A\n"
                                       "\n"
                                       "Обработано     : 3 файлов\n"
                                       "Создано           : 2 файлов\n"
                                       "Ошибок            : 1"));
        QCOMPARE(control<QLabel>("CreatedCountLabel")->text(), QStringLiteral("2"));
        // Outputs go to a RECALC subfolder of the source folder under the same names.
        QVERIFY(QFile::exists(folder() + QStringLiteral("RECALC/точки 1.txt")));
        // A file that fails on any line leaves no output behind.
        QVERIFY(!QFile::exists(folder() + QStringLiteral("RECALC/точки 2.txt")));
        QFile third(folder() + QStringLiteral("RECALC/точки 3.txt"));
        QVERIFY(third.open(QIODevice::ReadOnly));
        QCOMPARE(third.readAll(), QByteArray("q\r\n"));

        // Finished: only reset and close remain.
        auto* run = control<QPushButton>("RunButton");
        // After a run the button reads "Запуск" again but stays disabled; a second run needs a
        // reset.
        QCOMPARE(run->text(), QStringLiteral("Запуск"));
        QVERIFY(!run->isEnabled());
        QVERIFY(!control<QPushButton>("ChooseButton")->isEnabled());
        QVERIFY(!control<QComboBox>("FormatList")->isEnabled());
        QVERIFY(control<QPushButton>("ResetButton")->isEnabled());
        QVERIFY(control<QPushButton>("CloseButton")->isEnabled());

        // Reset clears the log and counters and unlocks the format choice.
        click("ResetButton");
        QCOMPARE(log(), QString());
        QCOMPARE(control<QLabel>("CreatedCountLabel")->text(), QStringLiteral("0"));
        QVERIFY(control<QComboBox>("FormatList")->isEnabled());
        QVERIFY(control<QPushButton>("ChooseButton")->isEnabled());
    }

    // After a run the log box opens at the first failed file's block; a long message wraps.
    void logShowsTheFirstFailureWrapped() {
        QStringList files;
        // Twelve long names, files 9 and 11 failing, give a log far taller than the box.
        for (int i = 1; i <= 12; ++i)
            files << writeFile(QStringLiteral("файл с длинным именем точек съёмки %1.txt").arg(i),
                               i == 9 || i == 11 ? "bad\n" : "x\n");
        choose(files);
        auto* box = control<QPlainTextEdit>("LogBox");
        // Four text lines high, so the log must scroll.
        box->setFixedHeight(box->fontMetrics().height() * 4);
        click("RunButton");
        // The block at the top left of the viewport is the first failure's line, so the box was
        // scrolled to file 9, not left at the top or the end.
        QCOMPARE(box->cursorForPosition(QPoint(4, 4)).block().text(),
                 QStringLiteral("Ошибка обработки - файл 9: ") + QFileInfo(files[8]).fileName());
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // The scroll bar is below its maximum, so more text follows the first failure.
        QVERIFY(box->verticalScrollBar()->maximum() > box->verticalScrollBar()->value());
    }

    void existingRecalcCancelsTheRun() {
        // A RECALC folder that already exists makes the run refuse before any file is touched.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("RECALC")));
        choose({writeFile(QStringLiteral("a.txt"), "x\n")});
        click("RunButton");
        // Only the cancel message appears: no banner and no summary.
        QCOMPARE(log(),
                 QStringLiteral("Невозможно создать подкаталог \\RECALC !\nПересчёт отменён."));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("RECALC/a.txt")));
        QVERIFY(!screen_->runActive());
        QVERIFY(control<QPushButton>("CloseButton")->isEnabled());
    }

    void vanishedSourceStopsTheRunWithFinishedBanner() {
        const QStringList files{writeFile(QStringLiteral("1.txt"), "a\n"),
                                writeFile(QStringLiteral("2.txt"), "b\n"),
                                writeFile(QStringLiteral("3.txt"), "c\n")};
        choose(files);
        // Removed after choosing, so the run meets a missing source file.
        QVERIFY(QFile::remove(files[1]));
        click("RunButton");
        const QString text = log();
        // A missing source stops the whole run with the finished banner; the vanished file still
        // counts, so "Обработано" shows 2 and file 3 is never converted.
        QVERIFY2(text.startsWith(QStringLiteral("Ошибка обработки - файл 2: 2.txt\n"
                                                "Невозможно открыть исходный файл!\n"
                                                "Пересчёт остановлен.\n\n"
                                                "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Обработано     : 2 файлов")));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("RECALC/3.txt")));
    }

    // "Прервать" while a file is converted: until that file is finished the screen stays running,
    // and neither "Всё заново", "Выбрать" nor "Запуск" can start a second run inside the first.
    void abortTakesEffectAfterTheCurrentFile() {
        QStringList files;
        for (int i = 1; i <= 4; ++i) files << writeFile(QStringLiteral("f%1.txt").arg(i), "x\n");
        choose(files);
        // Any file dialog opened during the run would make this count grow.
        const std::size_t dialogsBefore = dialogs_.fileDialogs.size();
        int converted = 0;
        // Starts true, so the final check fails if the hook never runs.
        bool closedDuringRun = true;
        beforeConvert_ = [&](const common::ConvertJob&) {
            ++converted;
            // Acts only inside the first file's conversion, while the run is in progress.
            if (converted != 1) return;
            // Escape and close are both tried while running; closedDuringRun records whether the
            // window went away.
            QTest::keyClick(screen_.get(), Qt::Key_Escape);
            screen_->close();
            closedDuringRun = !screen_->isVisible();
            QVERIFY(!control<QPushButton>("ResetButton")->isEnabled());
            QCOMPARE(control<QPushButton>("RunButton")->text(), QStringLiteral("Прервать"));
            // Clicking the Run button while it reads "Прервать" asks for the abort.
            QTest::mouseClick(control<QPushButton>("RunButton"), Qt::LeftButton);

            auto* run = control<QPushButton>("RunButton");
            QCOMPARE(run->text(), QStringLiteral("Прервать"));
            QVERIFY(!run->isEnabled());
            // Until the current file finishes, the status label is set and every button is
            // disabled.
            QVERIFY(!control<QLabel>("RunStatusLabel")->text().isEmpty());
            QVERIFY(!control<QPushButton>("ResetButton")->isEnabled());
            QVERIFY(!control<QPushButton>("CloseButton")->isEnabled());
            QVERIFY(!control<QPushButton>("ChooseButton")->isEnabled());
            // Clicks on the disabled buttons and a reset from the program start nothing.
            dialogs_.fileAnswers.push_back({files[0]});
            // Clicks sent through the slot rather than the mouse must start nothing either.
            for (const char* name : {"ResetButton", "ChooseButton", "RunButton"})
                QMetaObject::invokeMethod(control<QPushButton>(name), "click");
            // A direct reset call during the run must also be ignored.
            screen_->resetScreen();
            QVERIFY(screen_->running());
            QCOMPARE(dialogs_.fileDialogs.size(), dialogsBefore);
            QCOMPARE(screen_->selectedCount(), std::size_t{4});
            QCOMPARE(log(), QString());
        };
        // The hook fires inside this click; the click returns only once the run has stopped.
        click("RunButton");
        QVERIFY(!closedDuringRun);
        QVERIFY(!screen_->running());
        // The abort took effect after file 1; no further file was started.
        QCOMPARE(converted, 1);
        // The stopped banner differs from the finished one; the totals cover the one converted
        // file.
        QCOMPARE(log(), QStringLiteral("********* ПЕРЕСЧЁТ ОСТАНОВЛЕН *********\n"
                                       "Сводка A\n"
                                       "\n"
                                       "Обработано     : 1 файлов\n"
                                       "Создано           : 1 файлов\n"
                                       "Ошибок            : 0"));
        QCOMPARE(control<QLabel>("CreatedCountLabel")->text(), QStringLiteral("1"));
        QVERIFY(QFile::exists(folder() + QStringLiteral("RECALC/f1.txt")));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("RECALC/f2.txt")));
        auto* run = control<QPushButton>("RunButton");
        QCOMPARE(run->text(), QStringLiteral("Запуск"));
        QVERIFY(!run->isEnabled());
        QVERIFY(control<QLabel>("RunStatusLabel")->text().isEmpty());
        QVERIFY(control<QPushButton>("ResetButton")->isEnabled());
        QVERIFY(control<QPushButton>("CloseButton")->isEnabled());
        // With the run over, closing works.
        click("CloseButton");
        QVERIFY(!screen_->isVisible());
    }

    void progressOfABigFileReachesTheBar() {
        QByteArray big;
        // 300000 lines of 10 bytes give 3000000 bytes.
        for (int i = 0; i < 300000; ++i) big += "point,1.0\n";  // about 3 MB
        choose({writeFile(QStringLiteral("big.txt"), big)});
        int highest = 0;
        int updates = 0;
        // The progress bar is destroyed with the screen in cleanup, so this lambda cannot fire
        // after the locals it captures are gone.
        connect(control<QProgressBar>("FileProgress"), &QProgressBar::valueChanged, this,
                [&](int value) {
                    ++updates;
                    highest = std::max(highest, value);
                });
        click("RunButton");
        // At least two changes show progress is reported while the file is read, not only at the
        // end.
        QVERIFY(updates >= 2);
        QCOMPARE(highest, control<QProgressBar>("FileProgress")->maximum());
        QCOMPARE(screen_->createdCount(), std::size_t{1});
    }

    void showingAgainResets() {
        choose({writeFile(QStringLiteral("a.txt"), "x\n")});
        click("RunButton");
        QVERIFY(!log().isEmpty());
        // Showing the window again must clear the log and the selection.
        screen_->hide();
        screen_->show();
        QCOMPARE(log(), QString());
        QCOMPARE(screen_->selectedCount(), std::size_t{0});
        QVERIFY(control<QPushButton>("ChooseButton")->isEnabled());
    }

    void filterDescriptionsStayAsWrittenAndStarDotStarMeansEveryFile() {
        const std::vector<ui::NameFilter> one =
            ui::splitFileFilter(QStringLiteral("Списки координат (*.txt, *.*)|*.*"));
        QCOMPARE(one.size(), std::size_t{1});
        QCOMPARE(one[0].description, QStringLiteral("Списки координат (*.txt, *.*)"));
        // "*.*" becomes "*" so files without an extension match; the description keeps its
        // parentheses as written.
        QCOMPARE(one[0].patterns, QStringList{QStringLiteral("*")});
        const std::vector<ui::NameFilter> two =
            ui::splitFileFilter(QStringLiteral("A (*.mp)|*.mp|B|*.mif; *.mid"));
        QCOMPARE(two.size(), std::size_t{2});
        QCOMPARE(two[0].description, QStringLiteral("A (*.mp)"));
        // Pairs are split on "|", and patterns on ";" with the blanks dropped.
        QCOMPARE(two[1].patterns, (QStringList{QStringLiteral("*.mif"), QStringLiteral("*.mid")}));
    }

    // The real open dialog: the descriptions exactly, and the next dialog opens in the folder
    // of the last choice.
    void openDialogShowsTheFilterAndRemembersTheFolder() {
        // A name without an extension.
        const QString file = writeFile(QStringLiteral("без расширения"), "x\n");
        // The real service, which opens a QFileDialog.
        ui::QtDialogService service;
        QStringList shownFilters;
        QString shownFolder;
        // openFiles blocks in the dialog's modal loop, so a zero timer queued before the call runs
        // while the dialog is open, records what it shows, then accepts or rejects it.
        const auto answer = [&](bool choose) {
            QTimer::singleShot(0, [&, choose] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) qFatal("no file dialog open");
                shownFilters = dialog->nameFilters();
                shownFolder = dialog->directory().absolutePath();
                if (!choose) return dialog->reject();
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };
        answer(true);
        const QStringList chosen =
            service.openFiles(nullptr, QStringLiteral("Открыть"),
                              QStringLiteral("Карты польского формата (*.mp)|*.mp"));
        // The dialog shows only the description, exactly as written.
        QCOMPARE(shownFilters, QStringList{QStringLiteral("Карты польского формата (*.mp)")});
        QCOMPARE(chosen, QStringList{file});
        // The second dialog is cancelled and must return an empty list.
        answer(false);
        QVERIFY(service
                    .openFiles(nullptr, QStringLiteral("Открыть"),
                               QStringLiteral("Списки координат (*.txt, *.*)|*.*"))
                    .isEmpty());
        QCOMPARE(shownFilters, QStringList{QStringLiteral("Списки координат (*.txt, *.*)")});
        // The second dialog opens in the folder of the first choice.
        QCOMPARE(shownFolder, QDir(dir_->path()).absolutePath());
    }

    void fileNamesSurviveTheRoundTrip() {
        // Blanks, Cyrillic letters and "№" must survive QString to std::filesystem::path and back.
        const QString name = QStringLiteral("/tmp/Пункты съёмки/точка №1.txt");
        QCOMPARE(ui::fromPath(ui::toPath(name)), name);
        QCOMPARE(ui::toPath(name).filename().string(), std::string("точка №1.txt"));
    }
};

// QTEST_MAIN creates the application and runs the private slots of one BatchScreenTest in order.
QTEST_MAIN(BatchScreenTest)
#include "ui_batch_screen_test.moc"
