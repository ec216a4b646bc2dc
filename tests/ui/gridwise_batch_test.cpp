// Gridwise's batch screen with its real formats: which formats the set-up allows, the option
// dialog of a format confirmed or cancelled, and a point-list run over files whose folder and
// names hold blanks and Cyrillic letters.

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "gridwise_test_support.hpp"

using namespace gridwise_test;

// Each test slot gets a fresh `Windows` and a fresh temporary folder from `init`. Replacing `dir_`
// deletes the previous `QTemporaryDir`, which by default removes its folder. `cleanup` drops only
// the windows, so the last folder lives until the test object is destroyed.
class GridwiseBatchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Windows> w_;
    // Input files are written straight into this folder. Results are read back from its RECALC
    // subfolder under the same names.
    std::unique_ptr<QTemporaryDir> dir_;
    QWidget& batch() { return w_->windows->batch(); }

    // The batch screen is reached through Next on the set-up screen, then shown and waited on so
    // that later clicks land on an exposed window. A failing QVERIFY here returns only from this
    // helper, so the calling test keeps running with the failure recorded.
    void openBatch() {
        click(w_->setup(), "NextButton");
        batch().show();
        QVERIFY(QTest::qWaitForWindowExposed(&batch()));
    }
    // Tells whether the format now selected in FormatList may be taken, which is how each test
    // reads the set-up's verdict on a format.
    bool chooseEnabled() { return find<QPushButton>(batch(), "ChooseButton")->isEnabled(); }
    // Returns the full path, which is what the file dialog answers need. A failed open or short
    // write stops the whole run, since later comparisons would otherwise report misleading
    // differences. Empty content passes, because writing 0 bytes equals size 0.
    QString writeFile(const QString& name, const QByteArray& content) {
        QFile file(dir_->path() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write test file");
        return file.fileName();
    }
    // Returns "(missing)" when the result cannot be opened, so a QCOMPARE against that marker
    // proves no file was created.
    QByteArray readTarget(const QString& name) {
        QFile file(dir_->path() + QStringLiteral("/RECALC/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

  private slots:
    // QTemporaryDir replaces the trailing XXXXXX with random characters. isValid fails the slot if
    // the folder could not be made.
    void init() {
        w_ = std::make_unique<Windows>();
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                               QStringLiteral("/Съёмка 2008 XXXXXX"));
        QVERIFY(dir_->isValid());
    }
    void cleanup() { w_.reset(); }

    // With the default set-up, the two SK42/SK63 conversions are refused and the other four
    // formats are allowed.
    void formatsAllowedBySk42() {
        openBatch();
        QCOMPARE(items(batch(), "FormatList"),
                 (QStringList{"TXT", "TXT => ном.", "СК42 => СК63", "СК63 => СК42", "MP - сдвиг",
                              "Таблица (CSV, Excel, столбцы)"}));
        // Indexed by FormatList position, in the order of the list compared just above.
        const bool expected[] = {true, true, false, false, true, true};
        for (int format = 0; format < 6; ++format) {
            choose(batch(), "FormatList", format);
            QCOMPARE(chooseEnabled(), expected[format]);
            if (format == 4)
                QVERIFY(
                    find<QPlainTextEdit>(batch(), "HelpBox")
                        ->toPlainText()
                        .startsWith(QStringLiteral("Файл MP (*.mp) - текстовый файл векторной")));
        }
        // The loop ends on format 5, so the help box now describes the table format.
        QVERIFY(find<QPlainTextEdit>(batch(), "HelpBox")
                    ->toPlainText()
                    .startsWith(QStringLiteral("Таблица (*.csv, *.txt, *.*) - список координат")));
    }

    // With list entry 3 (SK63) the picture flips: both conversions are allowed and only the MP
    // shift (index 4) is refused.
    void formatsAllowedBySk63() {
        choose(w_->setup(), "SystemList", 3);
        openBatch();
        const bool expected[] = {true, true, true, true, false, true};
        for (int format = 0; format < 6; ++format) {
            choose(batch(), "FormatList", format);
            QCOMPARE(chooseEnabled(), expected[format]);
        }
    }

    // From x,y no SK63 zone is chosen, so SK42 => SK63 is refused with its reason in the help.
    void sk42ToSk63RefusedFromPlaneCoordinates() {
        // Direction 1 is the plane-to-geodetic case that the comment above the slot refers to.
        choose(w_->setup(), "DirectionList", 1);
        choose(w_->setup(), "SystemList", 3);
        openBatch();
        choose(batch(), "FormatList", 2);
        QVERIFY(!chooseEnabled());
        const QStringList help =
            find<QPlainTextEdit>(batch(), "HelpBox")->toPlainText().split(QLatin1Char('\n'));
        // Only the first help line is checked, and only for containing the direction text.
        // QVERIFY2 prints that line on failure.
        QVERIFY2(help.first().contains(QStringLiteral("B,L => x,y")), qPrintable(help.first()));
        QCOMPARE(help.at(2), QStringLiteral("Файл TXT (*.txt, *.*) - список координат  точек,"));
        // The reverse conversion, SK63 => SK42, stays allowed in the same set-up.
        choose(batch(), "FormatList", 3);
        QVERIFY(chooseEnabled());
    }

    // Escape on the option dialog must leave no files selected. It must also keep Run disabled and
    // leave the file list showing only its advice text.
    void cancelledOptionsDropTheChoice() {
        openBatch();
        // The queued list is what the next file dialog returns, so no real dialog appears.
        w_->dialogs.fileAnswers.push_back({writeFile(QStringLiteral("a.txt"), "1,55,37,0\n")});
        // The handler is registered before the click because the option dialog is modal and the
        // click does not return until it closes.
        onNextModal([](QWidget& dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("TForm8"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        click(batch(), "ChooseButton");
        QCOMPARE(w_->windows->batch().selectedCount(), std::size_t{0});
        QVERIFY(chooseEnabled());
        QVERIFY(!find<QPushButton>(batch(), "RunButton")->isEnabled());
        QCOMPARE(find<QPlainTextEdit>(batch(), "FileListBox")->toPlainText(),
                 QStringLiteral("Выбор более 1000 файлов нежелателен!"));
    }

    void pointListRunWithCyrillicNames() {
        openBatch();
        const QStringList files{
            writeFile(QStringLiteral("пункт 1.txt"), "p1,55,37,150.25,код\r\n"),
            writeFile(QStringLiteral("пункт 2.txt"), "p1,55,37,150\r\np2,55;37,150\r\n"),
            writeFile(QStringLiteral("пункт 3.txt"), "p3,56,38,10")};
        w_->dialogs.fileAnswers.push_back(files);
        onNextModal([](QWidget& dialog) {
            choose(dialog, "PlaneDecimalsList", 2);  // 2 decimals
            click(dialog, "OkButton");
        });
        click(batch(), "ChooseButton");
        QCOMPARE(w_->state.PlaneDecimals, 2);
        QCOMPARE(find<QPlainTextEdit>(batch(), "FileListBox")->toPlainText().split('\n').at(1),
                 QStringLiteral("2. ") + QDir::toNativeSeparators(files[1]));

        click(batch(), "RunButton");
        const QString log = find<QPlainTextEdit>(batch(), "LogBox")->toPlainText();
        // The error block for file 2 must open the log, ahead of the coordinate-system line and
        // the summary.
        QVERIFY2(log.startsWith(QStringLiteral("Ошибка обработки - файл 2: пункт 2.txt\n"
                                               "Ошибка в строке 2\nФайл не создан.\n")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Система координат: СК42/СК95\n")));
        QVERIFY(
            log.endsWith(QStringLiteral("Обработано     : 3 файлов\n"
                                        "Создано           : 2 файлов\n"
                                        "Ошибок            : 1")));
        QCOMPARE(text(batch(), "CreatedCountLabel"), QStringLiteral("2"));
        // The x, y of 55° N 37° E with 2 decimals, the height with 3, the tail kept.
        const QByteArray first = readTarget(QStringLiteral("пункт 1.txt"));
        // Only the prefix and tail are pinned. The decimals of x and the whole y value are not
        // checked here.
        QVERIFY2(first.startsWith("p1,6099167.") && first.endsWith(",150.250,код\r\n"),
                 first.constData());
        QCOMPARE(readTarget(QStringLiteral("пункт 2.txt")), QByteArray("(missing)"));
    }

    // Tables in their own dialects: the dialect found is in the log, each file is written back in
    // it; a file that reads in no clear way is not created, with the reason.
    void tableRunShowsTheDialectOfEachFile() {
        // The third file is expected to fail table detection and be skipped, while the other two
        // are created, hence the count of 2.
        openBatch();
        choose(batch(), "FormatList", 5);
        const QStringList files{
            writeFile(QStringLiteral("таблица.csv"), "Точка1;55,7512;37,6184;150\r\n"),
            writeFile(QStringLiteral("каталог.txt"),
                      "Имя   B   L\nн234   55,0   37,0\n\nн235   55,5   37,5\n"),
            writeFile(QStringLiteral("целые.csv"), "p;55;37;0\n")};
        w_->dialogs.fileAnswers.push_back(files);
        onNextModal([](QWidget& dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("TForm8"));
            click(dialog, "OkButton");
        });
        click(batch(), "ChooseButton");
        click(batch(), "RunButton");
        const QString log = find<QPlainTextEdit>(batch(), "LogBox")->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("Предупреждение - файл 1: таблица.csv\n"
                                             "Таблица: разделитель \";\", десятичная запятая, "
                                             "строк заголовка: 0, столбцы: name,b,l,h")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Таблица: столбцы через пробелы, десятичная запятая, "
                                             "строк заголовка: 1, столбцы: name,b,l")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Ошибка обработки - файл 3: целые.csv\n"
                                             "вид таблицы не определён")),
                 qPrintable(log));
        QCOMPARE(text(batch(), "CreatedCountLabel"), QStringLiteral("2"));
        const QByteArray table = readTarget(QStringLiteral("таблица.csv"));
        // The output keeps the input's ';' separator and decimal comma, and the height is
        // rewritten with three decimals: 150 becomes 150,000.
        QVERIFY2(table.startsWith("Точка1;6181834,683;7413246,820;150,000\r\n"), table.constData());
        const QByteArray catalogue = readTarget(QStringLiteral("каталог.txt"));
        // The header line, the blank line and the space-separated layout of the catalogue are kept
        // in the output.
        QVERIFY2(catalogue.startsWith("Имя   B   L\nн234   6099167,239   7372018,491\n\nн235   "),
                 catalogue.constData());
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included at its end.
QTEST_MAIN(GridwiseBatchTest)
#include "gridwise_batch_test.moc"
