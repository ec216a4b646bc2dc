// Datumer's batch screen with its three formats and the height and precision dialog, driven
// through the real widgets on temporary MP, TXT and MIF files.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "datumer/geodesy/presets.hpp"
#include "datumer/ui/height_precision_dialog.hpp"
#include "datumer/ui/point_screen.hpp"
#include "datumer/ui/program.hpp"
#include "datumer/ui/setup_screen.hpp"
#include "datumer_test_support.hpp"
#include "ui/batch_screen.hpp"

using namespace datumer_test;

namespace {

// Drives Datumer's batch screen through its widgets. Each test gets a fresh program with a
// recording dialog service and an empty temporary folder, then writes input files there. The
// format is picked in the format list, and the Choose button is clicked with the file-dialog
// answer queued beforehand. When the height dialog opens, a handler registered with whenModalOpens
// answers it. The tests then click Run and check the files written under RECALC, the count labels
// and the log box. Because the screen stays disabled after a run, a second run in one test needs
// Reset first.
constexpr int kMp = 0;  // lines of the format list
constexpr int kTxt = 1;
constexpr int kMif = 2;
constexpr int kTable = 3;

// One polyline of two points written as (latitude, longitude) pairs in degrees; the MP run expects
// both pairs shifted in the output.
const QByteArray kMpMap =
    "[IMG ID]\r\nName=Test\r\n[END-IMG ID]\r\n[POLYLINE]\r\nType=0x1\r\n"
    "Data0=(55.75,37.6166667),(55.8,37.5)\r\n[END]\r\n";
// Five comma-separated fields (number, two angles, height, code); the TXT tests split the output
// line back into these five fields.
const QByteArray kPointList = "1.,53.62,50.3478584,100.28,firstcode\r\n";
const QByteArray kBadPointList = "1.,53.62,50.3478584,code\r\n";
// A MIF layer with one point written as longitude then latitude, in the CoordSys that the MIF run
// is expected to replace.
const QByteArray kMifMap =
    "Version 300\r\nCharset \"WindowsCyrillic\"\r\nCoordSys Earth Projection 1, 1001\r\n"
    "Columns 1\r\n  Name Char(20)\r\nData\r\n\r\nPoint 37.6166667 55.75\r\n"
    "    Symbol (35,0,12)\r\n";

// Returns an empty array when the file cannot be opened, so a missing output simply fails the
// contains and compare checks that follow.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole test run on a failed or short write; the full path it returns is what the tests
// queue as the file-dialog answer.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

}  // namespace

class DatumerBatchTest : public QObject {
    Q_OBJECT

    ui::RecordingDialogService dialogs_;
    // Rebuilt in init and destroyed in cleanup, so no state carries over from one test to the
    // next; the program is reset before the folder is deleted.
    std::unique_ptr<datumer::DatumerProgram> program_;
    std::unique_ptr<QTemporaryDir> folder_;

    ui::BatchScreen& batch() { return program_->batchScreen(); }
    QString labelText(const char* name) { return control<QLabel>(batch(), name)->text(); }
    QString boxText(const char* name) {
        return control<QPlainTextEdit>(batch(), name)->toPlainText();
    }
    QPushButton* button(const char* name) { return control<QPushButton>(batch(), name); }
    // Converted files are expected in a RECALC subfolder of the input folder, under the input
    // file's own name.
    QString target(const QString& name) { return QDir(folder_->path()).filePath("RECALC/" + name); }

    // Chooses the files of a format; `dialogAction` answers the height dialog if it opens.
    bool choose(int formatLine, const QStringList& paths,
                std::function<void(QWidget&)> dialogAction = {}) {
        // The format line must be set before Choose is clicked, because the file-dialog filter and
        // the height-dialog decision both depend on it.
        chooseLine(control<QComboBox>(batch(), "FormatList"), formatLine);
        // Queued before the click so the recording service answers the file dialog that Choose
        // opens; without an answer the dialog counts as cancelled.
        dialogs_.fileAnswers.push_back(paths);
        bool dialogOpened = false;
        // The handler is registered before the click because the modal window opens inside the
        // click and blocks until it is closed.
        whenModalOpens([&](QWidget& dialog) {
            if (&dialog == &batch()) return;  // shown modal itself, nothing above it
            dialogOpened = true;
            if (dialogAction) dialogAction(dialog);
        });
        click(batch(), "ChooseButton");
        QApplication::processEvents();  // the check for a dialog runs even when none opened
        return dialogOpened;
    }

  private slots:
    // The ',' handed to the program here differs from the '.' given in the fit-dialog tests, and
    // the table test expects decimal commas in its output.
    void init() {
        dialogs_ = {};
        program_ = std::make_unique<datumer::DatumerProgram>(dialogs_, ',');
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        batch().show();
    }
    void cleanup() {
        program_.reset();
        folder_.reset();
    }

    // Checks each of the first four format lines: the 1-based batch format, the file-dialog filter
    // in "description|pattern" form, and the dialog title.
    void threeFormatsWithTheirFiltersAndHelp() {
        auto* list = control<QComboBox>(batch(), "FormatList");
        // The program's three formats, the table, then the MIF layers in any projection.
        QCOMPARE(list->count(), 7);
        QCOMPARE(list->itemText(kTable), QStringLiteral("Таблица (CSV, Excel, столбцы)"));
        QCOMPARE(list->itemText(4), QStringLiteral("MIF => B, L"));
        QCOMPARE(list->itemText(5), QString::fromUtf8("MIF => Гаусс-Крюгер"));
        QCOMPARE(list->itemText(6), QStringLiteral("MIF => UTM"));
        QCOMPARE(list->itemText(kMp), QStringLiteral("MP"));
        QCOMPARE(list->itemText(kTxt), QStringLiteral("TXT"));
        QCOMPARE(list->itemText(kMif), QStringLiteral("MIF"));
        QCOMPARE(batch().objectName(), QStringLiteral("TForm4"));
        // The batch screen is expected to open at the same size as the set-up screen.
        QCOMPARE(batch().size(), program_->setupScreen().size());
        QVERIFY(boxText("HelpBox").startsWith(
            QStringLiteral("Файл MP (*.mp) - текстовый файл векторной\n")));
        const QStringList filters{
            "Карты польского формата (*.mp)|*.mp", "Списки координат (*.txt, *.*)|*.*",
            "Карты MapInfo MIF (*.mif)|*.mif", "Таблицы (*.csv, *.txt, *.*)|*.*"};
        for (int line = 0; line < 4; ++line) {
            chooseLine(list, line);
            QVERIFY(button("ChooseButton")->isEnabled());
            QCOMPARE(batch().batchFormat(), line + 1);
            click(batch(), "ChooseButton");  // cancelled: the script has no answer
            QCOMPARE(dialogs_.fileDialogs.back().filter, filters[line]);
            QCOMPARE(dialogs_.fileDialogs.back().title, QStringLiteral("Открыть"));
        }
        // The loop ends on the table line, so by now the help box has switched to the table's
        // text.
        QVERIFY(boxText("HelpBox").startsWith(
            QStringLiteral("Таблица (*.csv, *.txt, *.*) - список координат\n")));
    }

    // A table goes through the height dialog as the point list does; the log names its dialect.
    void tableRunShowsItsDialect() {
        // Semicolon separators with decimal commas, which the log is expected to report as the
        // table's dialect.
        const QStringList paths{
            writeFile(folder_->path(), "1.csv", "1;55,62;50,3478584;100,28;x\n")};
        const bool opened =
            choose(kTable, paths, [&](QWidget& dialog) { click(dialog, "Button1"); });
        QVERIFY(opened);
        click(batch(), "RunButton");
        QCOMPARE(labelText("CreatedCountLabel"), QStringLiteral("1"));
        const QString log = boxText("LogBox");
        QVERIFY2(log.contains(QStringLiteral("Предупреждение - файл 1: 1.csv\nТаблица: разделитель "
                                             "\";\", десятичная запятая")),
                 qPrintable(log));
        const QList<QByteArray> fields = readFile(target("1.csv")).split(';');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], QByteArray("1"));
        QVERIFY(fields[1].startsWith("53,") || fields[1].startsWith("55,"));
        // Counts the digits after the decimal comma: for "55,1234567890" the size is 13 and the
        // comma is at 2, giving 13 - 2 - 1 = 10, the default angle precision.
        QCOMPARE(fields[1].size() - fields[1].indexOf(',') - 1, 10);
        // The height keeps its value but is written with the default three decimals, so 100,28
        // becomes 100,280.
        QCOMPARE(fields[3], QByteArray("100,280"));
        // The split is on ';' only, so the line break stays attached to the last field.
        QCOMPARE(fields[4], QByteArray("x\n"));
    }

    void mifRunNeedsNoDialog() {
        QStringList paths;
        // The name with a Cyrillic letter and a space checks that such paths are read and written
        // under the same name.
        for (const char* name : {"a.mif", "б в.mif", "c.mif"})
            paths << writeFile(folder_->path(), QString::fromUtf8(name), kMifMap);
        // False means the height dialog did not open for MIF.
        QVERIFY(!choose(kMif, paths));
        QCOMPARE(labelText("SelectedCountLabel"), QStringLiteral("3"));
        QVERIFY(button("RunButton")->isEnabled());
        click(batch(), "RunButton");
        QCOMPARE(labelText("CreatedCountLabel"), QStringLiteral("3"));
        const QByteArray converted = readFile(target(QString::fromUtf8("б в.mif")));
        // The longitude 37.6166667 comes out shifted to 37.61479 by the СК42 => WGS84 preset.
        QVERIFY(converted.contains("\r\nPoint 37.61479"));
        QVERIFY(converted.contains("\r\n    Symbol (35,0,12)\r\n"));
        QVERIFY(!converted.contains("CoordSys Earth Projection 1, 1001\r\n"));
        const QString log = boxText("LogBox");
        QVERIFY(
            log.contains(QStringLiteral("********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********\n"
                                        " СК42 => WGS84  (ГОСТ P51794-2001 // Кредо "
                                        "Транскор 1.10.345.0)\n")));
        QVERIFY(log.contains(QStringLiteral("Создано           : 3 файлов")));
        // After a run, Run stays disabled until Reset is clicked.
        QVERIFY(!button("RunButton")->isEnabled());
        QVERIFY(button("ResetButton")->isEnabled());
    }

    // A Gauss-Krueger layer of СК42 into WGS84 longitude and latitude and into UTM, with the
    // preset of the set-up screen (1: СК42 => WGS84): the numbers and clauses of the command
    // line's "transform --format mif", which the tests of that command check against cs2cs.
    void mifLayerInAnyProjection() {
        // One point in a Gauss-Krueger layer; each row below converts it into another projection
        // and checks the CoordSys clause and the point's leading digits.
        const QByteArray layer =
            "Version 300\r\nCoordSys Earth Projection 8, 1001, \"m\", 39, 0, 1, 7500000, 0\r\n"
            "Columns 1\r\n  Name Char(10)\r\nData\r\nPoint 7372018.4912 6099167.2394\r\n";
        const QString path = writeFile(folder_->path(), QStringLiteral("gk.mif"), layer);
        const struct {
            int line;
            const char* clause;
            const char* point;
        } rows[] = {
            {4, "CoordSys Earth Projection 1, 104 Bounds (-180, -90) (180, 90)\r\n",
             "\r\nPoint 36.99815"},
            {6, "CoordSys Earth Projection 8, 104, \"m\", 39, 0, 0.9996, 37500000, 0 Bounds",
             "\r\nPoint 37371953."},
        };
        for (const auto& row : rows) {
            // The folder is emptied and the layer rewritten for each row, so a file left from the
            // previous row cannot satisfy the checks.
            QDir(folder_->path()).removeRecursively();
            QVERIFY(QDir().mkpath(folder_->path()));
            writeFile(folder_->path(), QStringLiteral("gk.mif"), layer);
            // Reset is needed because the previous row's run left Run disabled.
            click(batch(), "ResetButton");
            QVERIFY(!choose(row.line, {path}));
            click(batch(), "RunButton");
            QCOMPARE(labelText("CreatedCountLabel"), QStringLiteral("1"));
            const QByteArray converted = readFile(target(QStringLiteral("gk.mif")));
            QVERIFY2(converted.contains(row.clause), converted.constData());
            QVERIFY2(converted.contains(row.point), converted.constData());
        }
    }

    void mpRunWithTheUserPreset() {
        batch().hide();
        auto* presets = control<QComboBox>(program_->setupScreen(), "ComboBox1");
        program_->setupScreen().show();
        // Preset numbers start at 1 and combo lines at 0, hence the - 1.
        chooseLine(presets, datumer::kUserPreset - 1);
        // Button2 applies the chosen preset before the batch screen is shown again.
        click(program_->setupScreen(), "Button2");
        batch().show();
        const QString path = writeFile(folder_->path(), "map.mp", kMpMap);
        QVERIFY(!choose(kMp, {path}));
        click(batch(), "RunButton");
        // Right after start-up the user preset equals preset 1.
        QVERIFY(readFile(target("map.mp"))
                    .contains("\r\nData0=(55.75004,37.61479),(55.80004,37.49812)\r\n"));
        const QString log = boxText("LogBox");
        QVERIFY(log.contains(QStringLiteral("\nПользовательские параметры пересчёта\n")));
        // The user target has no MP label: the map is created, and its warning has a block.
        QVERIFY(log.startsWith(QStringLiteral("Предупреждение - файл 1: ")));
        QVERIFY(
            log.contains(QStringLiteral("map.mp\nДля целевой системы (пользовательские "
                                        "параметры) нет метки датума формата MP")));
        QCOMPARE(labelText("CreatedCountLabel"), QStringLiteral("1"));
    }

    // The dialog untouched, or 7 and 2 decimals with ellipsoidal heights.
    void txtRunTakesTheDialogChoices_data() {
        QTest::addColumn<bool>("ellipsoidal");
        QTest::addColumn<int>("angleLine");
        QTest::addColumn<int>("heightLine");
        QTest::addColumn<int>("angleDecimals");
        QTest::addColumn<int>("heightDecimals");
        QTest::newRow("defaults") << false << -1 << -1 << 10 << 3;
        QTest::newRow("7 and 2, ellipsoidal") << true << 3 << 2 << 7 << 2;
    }
    void txtRunTakesTheDialogChoices() {
        QFETCH(bool, ellipsoidal);
        QFETCH(int, angleLine);
        QFETCH(int, heightLine);
        QFETCH(int, angleDecimals);
        QFETCH(int, heightDecimals);
        // The bad list sits in the middle, so the run must carry on past its error to create
        // 3.txt.
        const QStringList paths{writeFile(folder_->path(), "1.txt", kPointList),
                                writeFile(folder_->path(), "2.txt", kBadPointList),
                                writeFile(folder_->path(), "3.txt", kPointList)};
        QString caption;
        const bool opened = choose(kTxt, paths, [&](QWidget& dialog) {
            caption = dialog.windowTitle();
            if (ellipsoidal) chooseLine(control<QComboBox>(dialog, "ComboBox1"), 1);
            if (angleLine >= 0) chooseLine(control<QComboBox>(dialog, "ComboBox2"), angleLine);
            if (heightLine >= 0) chooseLine(control<QComboBox>(dialog, "ComboBox3"), heightLine);
            click(dialog, "Button1");
        });
        QVERIFY(opened);
        QCOMPARE(caption, QStringLiteral(" Параметры пересчёта B1, L1, H1 => B2, L2, H2"));
        const datumer::DatumerState& state = program_->state();
        QCOMPARE(state.HeightMode,
                 ellipsoidal ? datumer::kEllipsoidalHeights : datumer::kNormalHeights);
        QCOMPARE(int(state.AnglePrecision), angleDecimals);
        QCOMPARE(int(state.HeightPrecision), heightDecimals);
        QCOMPARE(labelText("SelectedCountLabel"), QStringLiteral("3"));

        click(batch(), "RunButton");
        // Two of the three files are created, since 2.txt fails.
        QCOMPARE(labelText("CreatedCountLabel"), QStringLiteral("2"));
        QVERIFY(!QFile::exists(target("2.txt")));
        const QString log = boxText("LogBox");
        QVERIFY(
            log.contains(QStringLiteral("Ошибка обработки - файл 2: 2.txt\nОшибка в строке 1")));
        QVERIFY(log.contains(QStringLiteral("Файл не создан.")));
        QVERIFY(log.contains(QStringLiteral("Обработано     : 3 файлов")));
        QVERIFY(log.contains(QStringLiteral("Ошибок            : 1")));

        const QList<QByteArray> fields = readFile(target("1.txt")).trimmed().split(',');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], QByteArray("1."));
        // Decimal digits are counted as in the table test; both angle fields follow the angle
        // precision and the height field follows the height precision.
        QCOMPARE(fields[1].size() - fields[1].indexOf('.') - 1, angleDecimals);
        QCOMPARE(fields[2].size() - fields[2].indexOf('.') - 1, angleDecimals);
        QCOMPARE(fields[3].size() - fields[3].indexOf('.') - 1, heightDecimals);
        // With normal heights the height passes through unchanged as 100.28; with ellipsoidal
        // heights it is expected to change.
        QCOMPARE(fields[3].toDouble() == 100.28, !ellipsoidal);
        QCOMPARE(fields[4], QByteArray("firstcode"));
    }

    void cancelledHeightDialogDropsTheChoice() {
        const QString path = writeFile(folder_->path(), "points.txt", kPointList);
        const QString listBefore = boxText("FileListBox");
        // Closing the dialog counts as cancelling it: nothing stays selected and the screen stays
        // ready for a new choice.
        QVERIFY(choose(kTxt, {path}, [](QWidget& dialog) { dialog.close(); }));
        QVERIFY(!program_->state().OptionsConfirmed);
        QCOMPARE(labelText("SelectedCountLabel"), QStringLiteral("0"));
        QCOMPARE(boxText("FileListBox"), listBefore);
        // The file list box holds its warning text before any choice, and a cancelled choice
        // leaves that text in place.
        QCOMPARE(listBefore, QStringLiteral("Выбор более 1000 файлов нежелателен!"));
        QVERIFY(!button("RunButton")->isEnabled());
        QVERIFY(button("ChooseButton")->isEnabled());
        QVERIFY(control<QComboBox>(batch(), "FormatList")->isEnabled());
    }

    // The height dialog is reused: it is confirmed once with changed lines, then opened again to
    // check that it shows the defaults and that cancelling it restores them in the state.
    void heightDialogForgetsEarlierChoices() {
        datumer::HeightPrecisionDialog& dialog = program_->heightDialog();
        whenModalOpens([](QWidget& shown) {
            chooseLine(control<QComboBox>(shown, "ComboBox1"), 1);
            chooseLine(control<QComboBox>(shown, "ComboBox2"), 2);
            click(shown, "Button1");
        });
        QVERIFY(dialog.confirm(&batch()));
        QCOMPARE(int(program_->state().AnglePrecision), 8);
        QString shownLines;
        whenModalOpens([&](QWidget& shown) {
            for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"})
                shownLines += control<QComboBox>(shown, name)->currentText() + "|";
            shown.close();
        });
        // Closing the dialog makes confirm return false.
        QVERIFY(!dialog.confirm(&batch()));
        QCOMPARE(shownLines, QStringLiteral("Нормальные высоты|10|3|"));
        const datumer::DatumerState& state = program_->state();
        QCOMPARE(state.HeightMode, datumer::kNormalHeights);
        QCOMPARE(int(state.AnglePrecision), 10);
        QCOMPARE(int(state.HeightPrecision), 3);
    }

    // Button3 on the point screen opens the batch screen as a modal window; the handler closes it,
    // and afterwards only the point screen stays visible.
    void pointScreenOpensTheBatchScreenModally() {
        batch().hide();
        program_->setupScreen().show();
        click(program_->setupScreen(), "Button2");
        QString opened;
        whenModalOpens([&](QWidget& shown) {
            opened = shown.objectName();
            click(shown, "CloseButton");
        });
        click(program_->pointScreen(), "Button3");
        QCOMPARE(opened, QStringLiteral("TForm4"));
        QVERIFY(!batch().isVisible());
        QVERIFY(program_->pointScreen().isVisible());
    }
};

QTEST_MAIN(DatumerBatchTest)
#include "datumer_batch_test.moc"
