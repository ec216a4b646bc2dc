// Any transverse Mercator against the zones of the projection itself (Gauss-Krueger and UTM
// through their own settings), and back again on either side of the 0th and the 180th meridian.

#include <gtest/gtest.h>

#include <cmath>

#include "gridwise/geodesy/projection.hpp"
#include "gridwise/geodesy/tm_projection.hpp"

namespace gridwise {
namespace {

const TEllConst kKrassovsky = DeriveEllipsoid(common::Krasovsky1940());

// A record of a numbered zone gives the zone's own coordinates: Gauss-Krueger with the zone
// number in the false easting, UTM with the scale 0.9996.
TEST(TmProjection, ZoneRecordsAgreeWithTheZones) {
    const struct {
        bool utm;
        double B, L;
        common::TransverseMercator tm;
    } rows[] = {
        {false, 55.0, 37.0, {39.0, 0.0, 1.0, 7500000.0, 0.0}},
        {false, 61.5, 70.9, {69.0, 0.0, 1.0, 12500000.0, 0.0}},
        {true, 55.0, 37.0, {39.0, 0.0, 0.9996, 37500000.0, 0.0}},
        {true, -33.5, 18.4, {21.0, 0.0, 0.9996, 34500000.0, 0.0}},
    };
    for (const auto& row : rows) {
        ProjectionSettings settings;
        settings.utm = row.utm;
        bool ok = true;
        const PlaneCoords zone = GeoToPlane({row.B, row.L}, kKrassovsky, settings, ok);
        ASSERT_TRUE(ok);
        PlaneCoords plane;
        ASSERT_EQ(ProjectTm({row.B, row.L}, kKrassovsky, row.tm, false, plane), "");
        EXPECT_NEAR(plane.x, zone.x, 1e-6);
        EXPECT_NEAR(plane.y, zone.y, 1e-6);
    }
}

// Round trips with a latitude of origin, a scale and a false origin, and across the meridians
// where longitudes wrap: to 1e-9 degrees (0.1 mm) with the Krueger series, to 1e-7 (1 cm) with the
// classic one, whose inverse loses millimetres beyond 3 degrees from the meridian.
TEST(TmProjection, RoundTripsEverywhere) {
    const struct {
        double B, L;
        common::TransverseMercator tm;
    } rows[] = {
        {55.75, 37.62, {37.5, 52.0, 0.9999, 1250000.0, -500000.0}},
        {50.1, -0.5, {3.0, 0.0, 0.9996, 500000.0, 0.0}},      // west of 0 into a zone east of it
        {50.1, 1.5, {-3.0, 0.0, 0.9996, 500000.0, 0.0}},      // and the other way round
        {64.0, -179.5, {177.0, 0.0, 0.9996, 500000.0, 0.0}},  // across the 180th meridian
        {64.0, 179.5, {-177.0, 0.0, 0.9996, 500000.0, 0.0}},
        {-45.0, 170.0, {173.0, -41.0, 0.9996, 1600000.0, 10000000.0}},
    };
    for (const bool kruger : {false, true}) {
        for (const auto& row : rows) {
            PlaneCoords plane;
            ASSERT_EQ(ProjectTm({row.B, row.L}, kKrassovsky, row.tm, kruger, plane), "")
                << row.B << " " << row.L;
            GeoCoords back;
            ASSERT_EQ(UnprojectTm(plane, kKrassovsky, row.tm, kruger, back), "");
            const double tolerance = kruger ? 1e-9 : 1e-7;
            EXPECT_NEAR(back.B, row.B, tolerance) << row.L;
            EXPECT_NEAR(back.L, row.L, tolerance) << row.L;
        }
    }
}

TEST(TmProjection, PointsFarFromTheMeridianAreRefused) {
    const common::TransverseMercator tm{39.0, 0.0, 1.0, 500000.0, 0.0};
    PlaneCoords plane;
    EXPECT_EQ(ProjectTm({55.0, 50.0}, kKrassovsky, tm, false, plane), kTmTooFar);
    GeoCoords point;
    EXPECT_EQ(UnprojectTm({6000000.0, 1100000.0}, kKrassovsky, tm, false, point), kTmTooFar);
    EXPECT_EQ(UnprojectTm({12000000.0, 500000.0}, kKrassovsky, tm, false, point), kTmOutOfRange);
}

}  // namespace
}  // namespace gridwise
