// The set-up screen driven by key and mouse events: start state, UTM forcing system 1, the SK63
// zone list and check box, the false-origin and meridian checks of "Далее", colours of
// editable, read-only and invalid fields, and the way to the point screen and back.

#include <QCheckBox>
#include <QLabel>

#include "gridwise_test_support.hpp"

using namespace gridwise_test;

// Each slot starts from a new `Windows`. The tests drive the set-up screen through widget names
// and read the results from `w_->state` and the recorded `w_->dialogs`.
class SetupScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Windows> w_;
    QWidget& setup() { return w_->setup(); }

    // The system at list position `index` (0-based) in the current projection.
    void chooseSystem(int index) { choose(setup(), "SystemList", index); }
    // Index 3 is SK63 only in the five-entry Gauss-Krueger list. Under UTM the list has four
    // entries and no SK63.
    void chooseSk63() { chooseSystem(3); }

  private slots:
    // A fresh Windows per slot keeps choices made by one test out of the next.
    void init() { w_ = std::make_unique<Windows>(); }
    void cleanup() { w_.reset(); }

    // Pins every default the other tests start from: direction, projection, the first system, the
    // zone choices, the grey read-only origin and ellipsoid fields, and "-" in every meridian and
    // SK63 field.
    void startState() {
        QCOMPARE(setup().objectName(), QStringLiteral("TForm1"));
        QCOMPARE(setup().windowTitle(), QStringLiteral(" Расчёт плоских прямоугольных координат"));
        QCOMPARE(
            text(setup(), "DirectionList"),
            QStringLiteral("Геодезические координаты (B, L) - в плоские прямоугольные (x, y)"));
        QCOMPARE(text(setup(), "ProjectionList"),
                 QStringLiteral("Гаусса-Крюгера:  k=1, нумерация зон (кроме СК63) от 0°"));
        QCOMPARE(text(setup(), "SystemList"), QStringLiteral("СК42/СК95 - шестиградусные зоны"));
        // Five systems are offered under the default Gauss-Krueger projection.
        QCOMPARE(items(setup(), "SystemList").size(), 5);
        QCOMPARE(items(setup(), "ZoneList"),
                 (QStringList{"Расчёт для текущей зоны", "Расчёт для левой зоны",
                              "Расчёт для правой зоны"}));
        QCOMPARE(text(setup(), "AlgorithmList"), QStringLiteral("Алгоритм: 3-членный ряд"));
        auto* zoneBox = find<QCheckBox>(setup(), "ZoneCheckBox");
        QVERIFY(zoneBox->isChecked());
        QCOMPARE(zoneBox->text(), QStringLiteral("Добавлять номер зоны к ординате"));
        QCOMPARE(text(setup(), "FalseNorthingEdit"), QStringLiteral("0"));
        QVERIFY(shownGrey(setup(), "FalseNorthingEdit"));
        QCOMPARE(items(setup(), "FalseEastingList"), QStringList{"500000"});
        // The false easting list holds the single value 500000 and cannot be changed for this
        // system.
        QVERIFY(!find<QComboBox>(setup(), "FalseEastingList")->isEnabled());
        QCOMPARE(text(setup(), "EllipsoidNameLabel"), QStringLiteral("Красовского-1940"));
        QCOMPARE(text(setup(), "SemiMajorAxisEdit"), QStringLiteral("6378245"));
        QCOMPARE(text(setup(), "InvFlatteningEdit"), local("298.3"));
        QVERIFY(shownGrey(setup(), "SemiMajorAxisEdit"));
        // The central meridian is not set by hand for the default system, so all three parts show
        // "-".
        for (const char* name :
             {"MeridianDegreesEdit", "MeridianMinutesEdit", "MeridianSecondsEdit"})
            QCOMPARE(text(setup(), name), QStringLiteral("-"));
        QCOMPARE(items(setup(), "Sk63ZoneList"), QStringList{"-"});
        QCOMPARE(items(setup(), "HemisphereList"), QStringList{"-"});
        QCOMPARE(text(setup(), "VersionLabel"), QStringLiteral("ver 0.97"));
        QVERIFY(find<QPushButton>(setup(), "NextButton")->isEnabled());
        QVERIFY(find<QPushButton>(setup(), "NextButton")->font().bold());
    }

    // Switching the projection to UTM while SK63 is chosen forces system SK42 and resets the
    // direction to geodetic-to-plane, even though direction 1 was set just before. It also shrinks
    // the list to four entries without SK63.
    void utmWhileSk63ForcesSystemOne() {
        chooseSk63();
        choose(setup(), "DirectionList", 1);
        // The direction change alone does not touch the system; only the projection change does.
        QCOMPARE(w_->state.CurrentSystem, gridwise::kSystemSk63);
        choose(setup(), "ProjectionList", 1);
        QCOMPARE(w_->state.CurrentSystem, gridwise::kSystemSk42);
        QVERIFY(w_->state.DirectionToPlane);
        QVERIFY(w_->state.Work.Utm);
        QVERIFY(!w_->state.Work.UserMeridian);
        QCOMPARE(text(setup(), "SystemList"), QStringLiteral("СК42/СК95 - шестиградусные зоны"));
        QCOMPARE(find<QComboBox>(setup(), "DirectionList")->currentIndex(), 0);
        const QStringList systems = items(setup(), "SystemList");
        QCOMPARE(systems.size(), 4);
        QVERIFY(!systems.join(QLatin1Char('|')).contains(QStringLiteral("СК63")));
        // Back to Gauss-Krueger: all five again, the choice kept.
        choose(setup(), "ProjectionList", 0);
        QCOMPARE(items(setup(), "SystemList").size(), 5);
        QCOMPARE(text(setup(), "SystemList"), QStringLiteral("СК42/СК95 - шестиградусные зоны"));
    }

    // A system that UTM allows is kept across the projection switch, unlike SK63.
    void utmKeepsAnAllowedSystem() {
        chooseSystem(1);  // WGS84
        choose(setup(), "ProjectionList", 1);
        QCOMPARE(w_->state.CurrentSystem, gridwise::kSystemWgs84);
        QCOMPARE(text(setup(), "SystemList"), QStringLiteral("WGS84 - шестиградусные зоны"));
    }

    // The stored SK63 zone is the list index plus one, so index 6 gives zone 7. Unticking the zone
    // box empties the list to "-", disables and greys it, and sets zone 0 and AddZoneNumber false.
    void sk63ZoneListFollowsTheCheckBox() {
        chooseSk63();
        const QStringList zones = items(setup(), "Sk63ZoneList");
        QCOMPARE(zones.size(), 20);
        QCOMPARE(zones.front(), QStringLiteral("1"));
        QCOMPARE(zones.back(), QStringLiteral("20"));
        QCOMPARE(w_->state.Work.Sk63Zone, 1);
        choose(setup(), "Sk63ZoneList", 6);
        QCOMPARE(w_->state.Work.Sk63Zone, 7);

        auto* zoneBox = find<QCheckBox>(setup(), "ZoneCheckBox");
        clickBox(setup(), "ZoneCheckBox");
        QVERIFY(!zoneBox->isChecked());
        QCOMPARE(items(setup(), "Sk63ZoneList"), QStringList{"-"});
        QVERIFY(!find<QComboBox>(setup(), "Sk63ZoneList")->isEnabled());
        QVERIFY(shownGrey(setup(), "Sk63ZoneList"));
        QCOMPARE(w_->state.Work.Sk63Zone, 0);
        QVERIFY(!w_->state.Work.AddZoneNumber);

        clickBox(setup(), "ZoneCheckBox");
        // Ticking the box again refills the 20 zones but starts over at zone 1, not the earlier 7.
        QCOMPARE(items(setup(), "Sk63ZoneList").size(), 20);
        QCOMPARE(text(setup(), "Sk63ZoneList"), QStringLiteral("1"));
        QCOMPARE(w_->state.Work.Sk63Zone, 1);
        QVERIFY(!shownGrey(setup(), "Sk63ZoneList"));
    }

    // For SK63 in the plane-to-geodetic direction, the zone box is forced on and disabled, and its
    // label changes to adding the central meridian's longitude. Only the current-zone calculation
    // is offered.
    void sk63FromPlaneAlwaysAddsTheMeridian() {
        chooseSk63();
        choose(setup(), "DirectionList", 1);
        auto* zoneBox = find<QCheckBox>(setup(), "ZoneCheckBox");
        QVERIFY(!zoneBox->isEnabled());
        QVERIFY(zoneBox->isChecked());
        QCOMPARE(zoneBox->text(), QStringLiteral("Добавлять долготу центр. меридиана"));
        QCOMPARE(items(setup(), "Sk63ZoneList"), QStringList{"-"});
        QCOMPARE(items(setup(), "ZoneList"), QStringList{"Расчёт для текущей зоны"});
    }

    // The rows place the bounds as follows. Easting must lie from 0 up to but not including 1 000
    // 000: 999999,9 passes, 1000000 and -1 fail. Northing must lie from -10 000 000 to 1 000 000
    // inclusive: 1000000.5 and -10000001 fail. Both comma and point decimals are used.
    void falseOriginBounds_data() {
        QTest::addColumn<QString>("easting");
        QTest::addColumn<QString>("northing");
        QTest::addColumn<QString>("message");  // empty: "Далее" passes
        const QString easting =
            QStringLiteral("Параметр False Easting должен быть в пределах от 0 до +1000 км");
        const QString northing =
            QStringLiteral("Параметр False Northing должен быть в пределах от -10 000 до +1000 км");
        QTest::newRow("easting 1 000 000") << "1000000"
                                           << "0" << easting;
        QTest::newRow("easting 999 999,9") << "999999,9"
                                           << "0" << QString();
        QTest::newRow("easting below 0") << "-1"
                                         << "0" << easting;
        QTest::newRow("northing 1 000 000") << "500000"
                                            << "1000000" << QString();
        QTest::newRow("northing above") << "500000"
                                        << "1000000.5" << northing;
        QTest::newRow("northing -10 000 000") << "500000"
                                              << "-10000000" << QString();
        QTest::newRow("northing below") << "500000"
                                        << "-10000001" << northing;
    }
    // System 4 makes the origin editable, and its easting list offers 6 values but also takes
    // typed text. A passing row must raise no message and swap to the point screen. A failing row
    // must raise exactly one warning, with the caption compared below, and keep the set-up screen.
    void falseOriginBounds() {
        QFETCH(QString, easting);
        QFETCH(QString, northing);
        QFETCH(QString, message);
        chooseSystem(4);  // user parameters: the false origin is editable
        QVERIFY(!shownGrey(setup(), "FalseNorthingEdit"));
        QCOMPARE(items(setup(), "FalseEastingList").size(), 6);
        type(setup(), "FalseEastingList", easting);
        type(setup(), "FalseNorthingEdit", northing);
        click(setup(), "NextButton");
        if (message.isEmpty()) {
            QVERIFY(w_->dialogs.messages.empty());
            QVERIFY(w_->point().isVisible());
            QVERIFY(!setup().isVisible());
        } else {
            QCOMPARE(w_->dialogs.messages.size(), std::size_t{1});
            QCOMPARE(w_->dialogs.messages[0].caption, QStringLiteral("Некорректные данные"));
            QCOMPARE(w_->lastWarning(), message);
            QVERIFY(setup().isVisible());
            QVERIFY(!w_->point().isVisible());
        }
    }

    // Minutes must be 0-59. The longitude limit applies to the whole value, so 180°0' passes while
    // 180°30' fails like 181°.
    void meridianChecks_data() {
        QTest::addColumn<QString>("degrees");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("message");
        const QString minutes =
            QStringLiteral("Минуты (долгота центрального меридиана) должны быть в пределах 0-59 '");
        // The expected message contains "\n\r" in that order, and the comparison depends on it
        // byte for byte.
        const QString meridian = QStringLiteral(
            "Долгота центрального меридиана зоны СК63 должна быть в пределах 0-180°\n\r"
            "западной или восточной долготы");
        QTest::newRow("minutes 60") << "37"
                                    << "60" << minutes;
        QTest::newRow("minutes 59") << "37"
                                    << "59" << QString();
        QTest::newRow("degrees 181") << "181"
                                     << "0" << meridian;
        QTest::newRow("180 30") << "180"
                                << "30" << meridian;
        QTest::newRow("180 0") << "180"
                               << "0" << QString();
    }
    void meridianChecks() {
        QFETCH(QString, degrees);
        QFETCH(QString, minutes);
        QFETCH(QString, message);
        chooseSk63();
        type(setup(), "MeridianDegreesEdit", degrees);
        type(setup(), "MeridianMinutesEdit", minutes);
        click(setup(), "NextButton");
        // For passing rows, lastWarning must be empty, which is how the empty message column is
        // checked.
        QCOMPARE(w_->lastWarning(), message);
        QCOMPARE(w_->point().isVisible(), message.isEmpty());
    }

    // Text that does not parse turns the field red and disables Next at once. By contrast, the
    // parsable but out-of-range 60 minutes in meridianChecks is rejected only when Next is
    // clicked.
    void unparsableTextIsRedAndDisablesNext() {
        chooseSk63();
        type(setup(), "MeridianMinutesEdit", QStringLiteral("-5"));
        QVERIFY(shownRed(setup(), "MeridianMinutesEdit"));
        QVERIFY(!find<QPushButton>(setup(), "NextButton")->isEnabled());
        type(setup(), "MeridianMinutesEdit", QStringLiteral("5"));
        QVERIFY(!shownRed(setup(), "MeridianMinutesEdit"));
        QVERIFY(find<QPushButton>(setup(), "NextButton")->isEnabled());
    }

    // The semi-major axis accepts both a comma and a point as the decimal sign. An invalid entry
    // turns red, disables Next and leaves the last valid value, 6378137, in the state.
    void semiMajorAxisTakesCommaOrPoint() {
        chooseSystem(4);
        QCOMPARE(text(setup(), "EllipsoidNameLabel"), QStringLiteral("пользовательский"));
        for (const char* axis : {"6378137,0", "6378137.0"}) {
            type(setup(), "SemiMajorAxisEdit", QString::fromLatin1(axis));
            QVERIFY(!shownRed(setup(), "SemiMajorAxisEdit"));
            QCOMPARE(w_->state.Work.Ell.A, 6378137.0);
        }
        type(setup(), "SemiMajorAxisEdit", QStringLiteral("6378137,0,1"));
        QVERIFY(shownRed(setup(), "SemiMajorAxisEdit"));
        QCOMPARE(w_->state.Work.Ell.A, 6378137.0);  // the last valid value stays
        QVERIFY(!find<QPushButton>(setup(), "NextButton")->isEnabled());
        // Choosing a system again discards the edit.
        chooseSystem(0);
        // After leaving for system 0 and coming back, the user system shows 6378245 rather than
        // the edited value, and Next is enabled again.
        chooseSystem(4);
        QCOMPARE(text(setup(), "SemiMajorAxisEdit"), QStringLiteral("6378245"));
        QVERIFY(find<QPushButton>(setup(), "NextButton")->isEnabled());
    }

    // The TM check box is enabled only for system 4. Ticking it fills scale 1 and latitude of
    // origin 0, makes the seconds editable, disables the zone box and leaves one zone choice.
    void userSystemAsATransverseMercator() {
        QVERIFY(!find<QCheckBox>(setup(), "UserTmCheckBox")->isEnabled());
        chooseSystem(4);
        QVERIFY(find<QCheckBox>(setup(), "UserTmCheckBox")->isEnabled());
        QCOMPARE(text(setup(), "ScaleEdit"), QStringLiteral("-"));
        QVERIFY(shownGrey(setup(), "ScaleEdit"));
        clickBox(setup(), "UserTmCheckBox");
        QCOMPARE(text(setup(), "ScaleEdit"), QStringLiteral("1"));
        QCOMPARE(text(setup(), "LatitudeOfOriginEdit"), QStringLiteral("0"));
        QVERIFY(!shownGrey(setup(), "MeridianSecondsEdit"));
        QVERIFY(!find<QCheckBox>(setup(), "ZoneCheckBox")->isEnabled());
        QCOMPARE(items(setup(), "ZoneList").size(), 1);
        type(setup(), "ScaleEdit", QStringLiteral("abc"));
        QVERIFY(shownRed(setup(), "ScaleEdit"));
        QVERIFY(!find<QPushButton>(setup(), "NextButton")->isEnabled());
        type(setup(), "ScaleEdit", QStringLiteral("0,9999"));
        type(setup(), "MeridianDegreesEdit", QStringLiteral("35"));
        type(setup(), "MeridianMinutesEdit", QStringLiteral("29"));
        // Worked value: 35 + 29/60 + 30.5/3600 = 35 + 0.483333 + 0.008472 ≈ 35.491806°. The
        // compare below checks it.
        type(setup(), "MeridianSecondsEdit", QStringLiteral("30.5"));
        // The false easting here is typed into FalseEastingEdit, and Next still passes with 1 250
        // 000.
        type(setup(), "FalseEastingEdit", QStringLiteral("1250000"));
        QVERIFY(find<QPushButton>(setup(), "NextButton")->isEnabled());
        click(setup(), "NextButton");
        QVERIFY(w_->point().isVisible());
        const std::optional<common::TransverseMercator> tm =
            gridwise::UserTransverseMercator(w_->state);
        QVERIFY(tm.has_value());
        QCOMPARE(tm->CentralMeridian, 35.0 + 29.0 / 60 + 30.5 / 3600);
        QCOMPARE(tm->Scale, 0.9999);
        QCOMPARE(tm->FalseEasting, 1250000.0);
    }

    // Typing into a read-only field changes neither its text nor the stored false northing.
    void readOnlyFieldsTakeNoTyping() {
        type(setup(), "FalseNorthingEdit", QStringLiteral("123"));
        QCOMPARE(text(setup(), "FalseNorthingEdit"), QStringLiteral("0"));
        QCOMPARE(w_->state.Work.FalseNorthing, 0.0);
    }

    // Hemisphere index 1, shown later as "з.д.", makes the meridian negative: 38 + 30/60 = 38.5,
    // stored as -38.5. The point screen must take the set-up's position, size and title. Going
    // back must keep every choice, so a second Next yields the same meridian.
    void pointScreenTakesThePlaceAndBackKeepsTheChoices() {
        chooseSk63();
        type(setup(), "MeridianDegreesEdit", QStringLiteral("38"));
        type(setup(), "MeridianMinutesEdit", QStringLiteral("30"));
        choose(setup(), "HemisphereList", 1);
        // Moving the window first makes the position comparison prove that the point screen copied
        // it, not that both use a default.
        setup().move(40, 30);
        click(setup(), "NextButton");
        QWidget& point = w_->point();
        QVERIFY(point.isVisible());
        QCOMPARE(point.pos(), setup().pos());
        QCOMPARE(point.size(), setup().size());
        QCOMPARE(point.windowTitle(), setup().windowTitle());
        QCOMPARE(w_->state.Work.CentralMeridian, -38.5);

        click(point, "Button2");  // "Назад"
        QVERIFY(setup().isVisible());
        QVERIFY(!point.isVisible());
        QCOMPARE(text(setup(), "SystemList"),
                 QStringLiteral("СК63 - трёхградусные/шестиградусные зоны"));
        QCOMPARE(text(setup(), "MeridianDegreesEdit"), QStringLiteral("38"));
        QCOMPARE(text(setup(), "HemisphereList"), QStringLiteral("з.д."));
        click(setup(), "NextButton");
        QCOMPARE(w_->state.Work.CentralMeridian, -38.5);
    }

    // Reset undoes the system, direction and algorithm choices together, returning the state to
    // system 1, geodetic-to-plane and algorithm 0, with the widgets matching.
    void startAgainRestoresTheStartState() {
        chooseSystem(4);
        choose(setup(), "DirectionList", 1);
        choose(setup(), "AlgorithmList", 1);
        QCOMPARE(w_->state.Algorithm, 1);
        click(setup(), "ResetButton");
        QCOMPARE(w_->state.CurrentSystem, 1);
        QVERIFY(w_->state.DirectionToPlane);
        QCOMPARE(w_->state.Algorithm, 0);
        QCOMPARE(text(setup(), "SystemList"), QStringLiteral("СК42/СК95 - шестиградусные зоны"));
        QCOMPARE(text(setup(), "AlgorithmList"), QStringLiteral("Алгоритм: 3-членный ряд"));
        QCOMPARE(find<QComboBox>(setup(), "DirectionList")->currentIndex(), 0);
    }

    // Hiding and showing the set-up screen resets only the algorithm, back to the 3-term series.
    void showingResetsTheSeries() {
        choose(setup(), "AlgorithmList", 1);
        setup().hide();
        setup().show();
        QCOMPARE(w_->state.Algorithm, 0);
        QCOMPARE(text(setup(), "AlgorithmList"), QStringLiteral("Алгоритм: 3-членный ряд"));
    }
};

// As in the batch test, QTEST_MAIN supplies main, and the .moc include serves the Q_OBJECT class
// defined in this .cpp.
QTEST_MAIN(SetupScreenTest)
#include "gridwise_setup_test.moc"
