/*
 * Shows one point for conversion between geodetic angles and plane x/y, in the direction held in
 * the shared GridwiseState. Each input field passes its text through fieldChanged to
 * EditPointField and then rechecks the compute button against the whole state. computeClicked
 * hands the state to ComputePoint, then locks the input side and fills the output fields and the
 * sheet and auxiliary value labels. prepareFields decides which side takes input and always runs
 * right after ResetPointState: on construction, on each show and on reset. The screen takes the
 * place of the setup screen: Back returns to it, and an accepted close here closes it too.
 */
#include "gridwise/ui/point_screen.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gridwise/rules/setup_rules.hpp"
#include "ui/batch_screen.hpp"
#include "ui/dialog_service.hpp"
#include "ui/field_look.hpp"
#include "ui/input_field.hpp"
#include "ui/qt_text.hpp"
#include "ui/screen_parts.hpp"

namespace gridwise {
namespace {

constexpr std::string_view kToPlaneText = "Геодезические координаты - в плоские прямоугольные";
constexpr std::string_view kToGeoText = "Плоские прямоугольные координаты - в геодезические";

// Placeholder built once from kNoValue, shown in empty or locked output fields, lists and value
// labels.
const QString kDash = ui::fromUtf8(kNoValue);

// Builds object names such as Label9 or Edit7; the numbers follow each widget's place on the
// screen.
QString numberedName(const char* prefix, int number) {
    return QString::fromLatin1(prefix) + QString::number(number);
}

// Caption label for an axis, named Label<number> and set in bold.
QLabel* boldLabel(QWidget* parent, std::string_view text, int number) {
    QLabel* label = ui::makeLabel(parent, text);
    label->setObjectName(numberedName("Label", number));
    ui::makeBold(*label);
    return label;
}

QLabel* numberedLabel(QWidget* parent, std::string_view text, int number) {
    QLabel* label = ui::makeLabel(parent, text);
    label->setObjectName(numberedName("Label", number));
    return label;
}

}  // namespace

PointScreen::PointScreen(GridwiseState& state, ui::DialogService& dialogs, QWidget& setupScreen,
                         QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs), setupScreen_(setupScreen) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(setupScreen.windowTitle());
    buildControls();
    // The state is reset after the controls exist and before prepareFields reads it, so the first
    // display shows what ResetPointState leaves.
    ResetPointState(state_);
    prepareFields();
}

void PointScreen::buildControls() {
    auto* layout = new QVBoxLayout(this);
    // The counter runs across both text blocks, so the lower three lines continue as StaticText4
    // to StaticText6.
    int staticNumber = 1;
    for (const char* line :
         {"ППК рассчитываются для левой прямоугольной системы координат, где ось x",
          "направлена на север, ось y - на восток. Конвертирование координат",
          "большого количества точек можно выполнить в режиме пересчёта файлов."}) {
        QLabel* text = ui::makeLabel(this, line);
        text->setObjectName(numberedName("StaticText", staticNumber++));
        layout->addWidget(text);
    }
    // The geodetic and the plane point side by side, the compute button under both: the screen
    // stays within the height of a small screen.
    auto* points = new QHBoxLayout;
    // Stretch factors 3 and 2 give the eight-column geodetic group more width than the two-field
    // plane group.
    points->addWidget(buildGeoGroup(), 3);
    points->addWidget(buildPlaneGroup(), 2);
    layout->addLayout(points);

    auto* computeRow = new QHBoxLayout;
    computeButton_ = ui::makeButton(this, "РАСЧЁТ", "Button4");
    // Label9 shows the calculation direction; showEvent sets its text on each show, and resultText
    // copies it as its first line.
    directionLabel_ = numberedLabel(this, "", 9);
    computeRow->addWidget(computeButton_);
    computeRow->addWidget(directionLabel_, 1);
    layout->addLayout(computeRow);
    for (const char* line :
         {"Номенклатура листа топокарты выводится на основе международной",
          "разграфки ISNS (International Sheet Name System). Если точка лежит на стыке",
          "листов, то выводится номенклатура более северного/восточного листа."}) {
        QLabel* text = ui::makeLabel(this, line);
        text->setObjectName(numberedName("StaticText", staticNumber++));
        layout->addWidget(text);
    }

    // Two halves of caption / value label pairs.
    auto valueGroup = [this](const char* name, const char* title,
                             std::span<const std::string_view> captions, int firstLabel,
                             std::array<QLabel*, 4>& values) {
        auto* group = new QGroupBox(ui::fromUtf8(title), this);
        group->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(group);
        // captions must hold at least four entries. Row r gets caption Label(firstLabel+2r) and
        // value Label(firstLabel+2r+1), so the sheet group starting at 15 runs Label15 to Label22
        // and the aux group starting at 23 runs Label23 to Label30. Each value label is kept in
        // values for showResult and resultText.
        for (int row = 0; row < 4; ++row) {
            grid->addWidget(
                numberedLabel(group, captions[static_cast<std::size_t>(row)], firstLabel + 2 * row),
                row, 0);
            QLabel* value = numberedLabel(group, kNoValue, firstLabel + 2 * row + 1);
            // Value labels can be selected with the mouse, so a single result can be copied by
            // hand.
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(value, row, 1);
            values[static_cast<std::size_t>(row)] = value;
        }
        grid->setColumnStretch(1, 1);
        return group;
    };
    auto* halves = new QHBoxLayout;
    halves->addWidget(valueGroup("GroupBox3", " НОМЕНКЛАТУРА ", kSheetCaptions, 15, sheetValues_),
                      1);
    halves->addWidget(valueGroup("GroupBox4", " ПРОЧЕЕ ", kAuxCaptions, 23, auxValues_), 1);
    layout->addLayout(halves);

    auto* filesRow = new QHBoxLayout;
    QPushButton* filesButton = ui::makeButton(this, "Пересчёт файлов", "Button5", false);
    filesRow->addWidget(filesButton);
    filesRow->addWidget(
        numberedLabel(this, "Конвертирование координат в файлах текстовых форматов", 14), 1);
    layout->addLayout(filesRow);
    layout->addStretch(1);

    QPushButton* resetButton = ui::makeButton(this, "Всё заново", "Button1");
    QPushButton* backButton = ui::makeButton(this, "Назад", "Button2");
    QPushButton* exitButton = ui::makeButton(this, "Выход", "Button3");
    layout->addLayout(ui::evenButtonRow({resetButton, backButton, exitButton}));

    ui::pressMainButtonOnEnter(*this, computeButton_);
    // The four groups are looked up by the object names set in buildGeoGroup, buildPlaneGroup and
    // valueGroup, then indexed 0 to 3 below; findChild gives null for a name that no longer
    // matches.
    QList<QWidget*> groups;
    for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4"})
        groups << findChild<QWidget*>(QString::fromLatin1(name));
    // Each group gets a copy action whose text comes from resultText, built when the lambda is
    // called, so it reflects the fields at that moment.
    ui::addCopyAction({groups[0], groups[1], groups[2], groups[3]},
                      [this] { return resultText(); });
    connect(computeButton_, &QPushButton::clicked, this, &PointScreen::computeClicked);
    connect(resetButton, &QPushButton::clicked, this, &PointScreen::resetClicked);
    connect(backButton, &QPushButton::clicked, this, &PointScreen::backClicked);
    connect(exitButton, &QPushButton::clicked, this, &PointScreen::exitClicked);
    connect(filesButton, &QPushButton::clicked, this, &PointScreen::filesClicked);
    // formatList_ only exists once buildGeoGroup has run above, so this connection must stay after
    // it.
    connect(formatList_, &QComboBox::currentIndexChanged, this, &PointScreen::angleFormatChanged);
}

QGroupBox* PointScreen::buildGeoGroup() {
    auto* group = new QGroupBox(QStringLiteral(" ГЕОДЕЗИЧЕСКИЕ КООРДИНАТЫ "), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    // The format list spans all eight columns above the two angle rows; prepareFields fills its
    // items, not this function.
    formatList_ = ui::makeList(group, "ComboBox1");
    grid->addWidget(formatList_, 0, 0, 1, 8);

    // Widths are measured in the current font on sample strings as long as the longest expected
    // entry.
    const int degreeWidth = fontMetrics().horizontalAdvance(QStringLiteral("000.00000000000"));
    const int minuteWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    const int secondWidth = fontMetrics().horizontalAdvance(QStringLiteral("00.0000000"));
    // One row: axis label, degrees, "°", minutes, "'", seconds, the double quote, hemisphere.
    auto angleRow = [&](int row, std::string_view axis, int firstLabel, int firstEdit,
                        QComboBox*& hemisphere, const char* listName) {
        grid->addWidget(boldLabel(group, axis, firstLabel), row, 0);
        const std::array<std::string_view, 3> signs{"°", "'", "\""};
        const std::array<int, 3> widths{degreeWidth, minuteWidth, secondWidth};
        for (int part = 0; part < 3; ++part) {
            // field runs 1 to 3 for B and 4 to 6 for L, while edits_ is zero-based: Edit5, the L
            // minutes, is edits_[4].
            const int field = firstEdit + part;
            auto* edit = new ui::InputField(group);
            edit->setObjectName(numberedName("Edit", field));
            edit->setFixedWidth(widths[static_cast<std::size_t>(part)]);
            // The checker captures the field number, so fieldChanged knows which part of the point
            // the text belongs to; its bool becomes the field's valid state.
            edit->setChecker([this, field](const std::string& text) -> std::optional<bool> {
                return fieldChanged(field, text);
            });
            edits_[static_cast<std::size_t>(field - 1)] = edit;
            // Edits take columns 1, 3 and 5 and the sign labels columns 2, 4 and 6, which leaves
            // column 7 for the hemisphere list and column 8 to stretch.
            grid->addWidget(edit, row, 1 + 2 * part);
            grid->addWidget(
                numberedLabel(group, signs[static_cast<std::size_t>(part)], firstLabel + 1 + part),
                row, 2 + 2 * part);
        }
        hemisphere = ui::makeList(group, listName);
        grid->addWidget(hemisphere, row, 7);
    };
    // B uses labels 1 to 4 and fields 1 to 3; L uses labels 5 to 8 and fields 4 to 6.
    angleRow(1, "B", 1, 1, latitudeList_, "ComboBox2");
    angleRow(2, "L", 5, 4, longitudeList_, "ComboBox3");
    grid->setColumnStretch(8, 1);
    return group;
}

QGroupBox* PointScreen::buildPlaneGroup() {
    auto* group = new QGroupBox(QStringLiteral(" ПЛОСКИЕ ПРЯМОУГОЛЬНЫЕ КООРДИНАТЫ "), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(group);
    // x and y share one width, measured on a signed value with eleven integer and five fractional
    // digits.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("-00000000000.00000"));
    auto planeRow = [&](int row, std::string_view axis, int firstLabel, int field) {
        grid->addWidget(boldLabel(group, axis, firstLabel), row, 0);
        auto* edit = new ui::InputField(group);
        edit->setObjectName(numberedName("Edit", field));
        edit->setFixedWidth(width);
        edit->setChecker([this, field](const std::string& text) -> std::optional<bool> {
            return fieldChanged(field, text);
        });
        edits_[static_cast<std::size_t>(field - 1)] = edit;
        grid->addWidget(edit, row, 1);
        grid->addWidget(numberedLabel(group, "м", firstLabel + 1), row, 2);
    };
    // x is field 7 (edits_[6]) with labels 10 and 11, and y is field 8 (edits_[7]) with labels 12
    // and 13; the row stretch below keeps both rows at the top.
    planeRow(0, "x", 10, 7);
    planeRow(1, "y", 12, 8);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

AngleFormat PointScreen::angleFormat() const {
    // Item 1 means decimal degrees; item 0, and index -1 while the list is empty, mean
    // degrees-minutes-seconds.
    return formatList_->currentIndex() == 1 ? AngleFormat::Decimal : AngleFormat::DegMinSec;
}

bool PointScreen::fieldChanged(int field, std::string_view text) {
    // The text goes to EditPointField together with the current angle format; the compute button
    // is then rechecked against the whole state, not only this field.
    const bool valid = EditPointField(state_, field, angleFormat(), text);
    updateComputeEnabled();
    return valid;
}

// The point and everything computed for it, one "caption value" line each, as shown.
QString PointScreen::resultText() const {
    // In decimal mode only the degrees field is used, because the minute and second fields then
    // hold the placeholder; a DMS line reads like B : 55° 45' 20.5" followed by the hemisphere
    // list's text.
    const bool dms = angleFormat() == AngleFormat::DegMinSec;
    const auto angle = [&](const char* axis, int first, const QComboBox& hemisphere) {
        QString value = edits_[first]->text() + QStringLiteral("°");
        if (dms)
            value += QStringLiteral(" %1' %2\"")
                         .arg(edits_[first + 1]->text(), edits_[first + 2]->text());
        return QString::fromLatin1(axis) + QStringLiteral(" : ") + value + QLatin1Char(' ') +
               hemisphere.currentText();
    };
    // Order: direction, B, L, x, y, then four sheet lines and four auxiliary lines, thirteen lines
    // in all, each ending in a newline.
    QStringList lines{directionLabel_->text(), angle("B", 0, *latitudeList_),
                      angle("L", 3, *longitudeList_),
                      QStringLiteral("x : ") + edits_[6]->text() + QStringLiteral(" м"),
                      QStringLiteral("y : ") + edits_[7]->text() + QStringLiteral(" м")};
    for (std::size_t row = 0; row < 4; ++row)
        lines << ui::fromUtf8(kSheetCaptions[row]) + QLatin1Char(' ') + sheetValues_[row]->text();
    for (std::size_t row = 0; row < 4; ++row)
        lines << ui::fromUtf8(kAuxCaptions[row]) + QLatin1Char(' ') + auxValues_[row]->text();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void PointScreen::updateComputeEnabled() {
    // The enabled state is decided by PointInputsValid over the whole state; fieldChanged calls
    // this after every edit.
    computeButton_->setEnabled(PointInputsValid(state_));
}

// Clears all results and sets which side takes input for the current direction; run after
// ResetPointState, so the values shown come from the reset state.
void PointScreen::prepareFields() {
    for (QLabel* value : sheetValues_) value->setText(kDash);
    for (QLabel* value : auxValues_) value->setText(kDash);
    // Geodetic to plane: the angle fields and lists take input, while x and y are locked and show
    // the placeholder.
    if (state_.DirectionToPlane) {
        ui::setListItems(*formatList_, ui::itemList(kAngleFormatItems));
        ui::setListEnabled(*formatList_, true);
        for (int field = 1; field <= 6; ++field) edits_[field - 1]->setEditable(true);
        // In both pairs index 0 stands for a non-negative angle, which matches showAngles;
        // computeClicked passes index 1 as true.
        ui::setListItems(*latitudeList_, ui::itemList(std::array{kNorth, kSouth}));
        ui::setListItems(*longitudeList_, ui::itemList(std::array{kEast, kWest}));
        ui::setListEnabled(*latitudeList_, true);
        ui::setListEnabled(*longitudeList_, true);
        for (int field = 7; field <= 8; ++field) {
            edits_[field - 1]->setEditable(false);
            edits_[field - 1]->setText(kDash);
        }
        // Fills the angle fields from the state's PointB and PointL.
        showAngles(AngleFormat::DegMinSec);
    } else {
        // Plane to geodetic: every geodetic field and list is locked with the placeholder, and x
        // and y start from the state's PlanePoint.
        ui::setListItems(*formatList_, {kDash});
        ui::setListEnabled(*formatList_, false);
        for (int field = 1; field <= 6; ++field) {
            edits_[field - 1]->setEditable(false);
            edits_[field - 1]->setText(kDash);
        }
        for (QComboBox* list : {latitudeList_, longitudeList_}) {
            ui::setListItems(*list, {kDash});
            ui::setListEnabled(*list, false);
        }
        edits_[6]->setEditable(true);
        edits_[7]->setEditable(true);
        edits_[6]->setText(ui::generalText(state_.Point.PlanePoint.x));
        edits_[7]->setText(ui::generalText(state_.Point.PlanePoint.y));
    }
    // All fields start as valid and PointValid takes DefaultValid, so compute is offered at once
    // even though no field has been checked yet.
    for (ui::InputField* edit : edits_) edit->showValid(true);
    state_.PointValid = state_.DefaultValid;
    computeButton_->setEnabled(true);
}

void PointScreen::showAngles(AngleFormat format) {
    common::TDegMinSec& pointB = state_.Point.PointB;
    common::TDegMinSec& pointL = state_.Point.PointL;
    // Copies are taken before any text is set and written back at the end, so PointB and PointL
    // end as they were, whatever the field checks that the new texts may trigger store in the
    // meantime.
    const common::TDegMinSec savedB = pointB;
    const common::TDegMinSec savedL = pointL;
    // Numbers are written with the system's decimal separator.
    const char separator = ui::systemDecimalSeparator();
    auto show = [&](const common::TDegMinSec& angle, int firstField) {
        // DMS fills three fields; decimal puts the whole angle in the degrees field and the
        // placeholder in minutes and seconds.
        if (format == AngleFormat::DegMinSec) {
            const DmsTexts texts = DmsAngleTexts(angle, separator);
            edits_[firstField - 1]->setText(ui::fromUtf8(texts.deg));
            edits_[firstField]->setText(ui::fromUtf8(texts.min));
            edits_[firstField + 1]->setText(ui::fromUtf8(texts.sec));
        } else {
            edits_[firstField - 1]->setText(ui::fromUtf8(DecimalAngleText(angle.Value, separator)));
            edits_[firstField]->setText(kDash);
            edits_[firstField + 1]->setText(kDash);
        }
    };
    show(savedB, 1);
    show(savedL, 4);
    // The hemisphere is selected only while a list holds its two choices; after a
    // plane-to-geodetic result it holds one entry and is left alone. For example, B = -12.5
    // selects item 1.
    if (latitudeList_->count() == 2) ui::selectQuietly(*latitudeList_, savedB.Value >= 0 ? 0 : 1);
    if (longitudeList_->count() == 2) ui::selectQuietly(*longitudeList_, savedL.Value >= 0 ? 0 : 1);
    pointB = savedB;
    pointL = savedL;
    // While a result is on screen, redisplaying the angles keeps the compute button off.
    if (state_.Point.ResultShown) computeButton_->setEnabled(false);
}

void PointScreen::angleFormatChanged(int index) {
    // An index of -1 arrives when the list is emptied and is ignored.
    if (index < 0) return;
    const AngleFormat format = index == 1 ? AngleFormat::Decimal : AngleFormat::DegMinSec;
    // Before a result exists, a format switch makes minutes and seconds editable only in DMS and
    // resets the point, which drops typed input. After a result, the computed point is only shown
    // again in the new format, and the inputs stay locked.
    if (!state_.Point.ResultShown) {
        for (int field : {2, 3, 5, 6})
            edits_[field - 1]->setEditable(format == AngleFormat::DegMinSec);
        ResetPointState(state_);
    }
    showAngles(format);
}

void PointScreen::computeClicked() {
    const AngleFormat format = angleFormat();
    PointResult result;
    // Index 1 of each hemisphere list is passed as true.
    const std::string failure = ComputePoint(state_, format, latitudeList_->currentIndex() == 1,
                                             longitudeList_->currentIndex() == 1, result);
    // A non-empty message is shown as a warning, and nothing on the screen changes.
    if (!failure.empty()) {
        dialogs_.warning(ui::fromUtf8(kRangeMessageCaption), ui::fromUtf8(failure));
        return;
    }
    // To plane, the geodetic inputs are locked. To geodetic, x and y are locked, and on success
    // the computed angles replace the placeholders.
    if (state_.DirectionToPlane) {
        lockGeoInput(format);
    } else {
        edits_[6]->setEditable(false);
        edits_[7]->setEditable(false);
        if (result.ok) showGeoResult();
    }
    showResult(result);
}

void PointScreen::lockGeoInput(AngleFormat format) {
    // Disables all three lists and both degree fields. Minutes and seconds are locked here only in
    // DMS, because in decimal mode angleFormatChanged has already made them read-only.
    for (QComboBox* list : {formatList_, latitudeList_, longitudeList_})
        ui::setListEnabled(*list, false);
    edits_[0]->setEditable(false);
    edits_[3]->setEditable(false);
    if (format == AngleFormat::DegMinSec) {
        for (int field : {2, 3, 5, 6}) edits_[field - 1]->setEditable(false);
    }
}

// After x,y -> B,L: the format list becomes active and the computed point is shown in
// degrees-minutes-seconds with its hemispheres.
void PointScreen::showGeoResult() {
    // The format list is refilled and enabled, so the result can be viewed in either format
    // through angleFormatChanged.
    ui::setListItems(*formatList_, ui::itemList(kAngleFormatItems));
    ui::setListEnabled(*formatList_, true);
    showAngles(AngleFormat::DegMinSec);
    // Each hemisphere list gets a single entry taken from the sign of the computed point, so
    // showAngles no longer selects in it.
    const GeoCoords& point = state_.Point.CalcPoint;
    ui::setListItems(*latitudeList_, {ui::fromUtf8(point.B >= 0 ? kNorth : kSouth)});
    ui::setListItems(*longitudeList_, {ui::fromUtf8(point.L >= 0 ? kEast : kWest)});
}

void PointScreen::showResult(const PointResult& result) {
    // For the plane direction, texts.x and texts.y are written whatever result.ok is, but the
    // fields are marked valid only on success.
    const PointTexts texts =
        FormatPointResult(result, state_.DirectionToPlane, ui::systemDecimalSeparator());
    if (state_.DirectionToPlane) {
        edits_[6]->setText(ui::fromUtf8(texts.x));
        edits_[7]->setText(ui::fromUtf8(texts.y));
        if (result.ok) {
            edits_[6]->showValid(true);
            edits_[7]->showValid(true);
        }
    } else if (!result.ok) {
        // A failed plane-to-geodetic result is reported in both degree fields.
        edits_[0]->setText(ui::fromUtf8(kCalculationError));
        edits_[3]->setText(ui::fromUtf8(kCalculationError));
    }
    // Sheet and auxiliary values are filled only on success; otherwise they keep the placeholders
    // set by prepareFields.
    if (result.ok) {
        for (std::size_t row = 0; row < 4; ++row) {
            sheetValues_[row]->setText(ui::fromUtf8(texts.sheets[row]));
        }
        auxValues_[0]->setText(ui::fromUtf8(texts.scale));
        auxValues_[1]->setText(ui::fromUtf8(texts.convergence));
        auxValues_[2]->setText(ui::fromUtf8(texts.dsh));
        auxValues_[3]->setText(ui::fromUtf8(texts.areaDistortion));
    }
    // Compute is turned off after every attempt that gets this far; prepareFields turns it on
    // again.
    computeButton_->setEnabled(false);
}

void PointScreen::showEvent(QShowEvent* event) {
    ui::takePlaceOf(*this, setupScreen_);
    directionLabel_->setText(ui::fromUtf8(state_.DirectionToPlane ? kToPlaneText : kToGeoText));
    // Each show starts from a reset point, so values from an earlier visit are dropped and the
    // direction chosen on the setup screen takes effect.
    ResetPointState(state_);
    prepareFields();
    computeButton_->setEnabled(true);
    computeButton_->setFocus();
    QWidget::showEvent(event);
}

void PointScreen::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The setup screen is closed only when this close was accepted.
    if (event->isAccepted()) setupScreen_.close();
}

void PointScreen::resetClicked() {
    ResetPointState(state_);
    prepareFields();
}

void PointScreen::backClicked() {
    // takePlaceOf is called with its arguments the other way round from the call in showEvent,
    // before this screen hides.
    ui::takePlaceOf(setupScreen_, *this);
    hide();
    setupScreen_.show();
}

void PointScreen::exitClicked() {
    close();
}

void PointScreen::filesClicked() {
    // With batchScreen_ unset the button does nothing; setResult(0) clears any earlier result
    // before the modal exec.
    if (!batchScreen_) return;
    batchScreen_->setResult(0);
    batchScreen_->exec();
}

}  // namespace gridwise
