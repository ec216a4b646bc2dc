/*
 * Reads the tokens of a MIF CoordSys clause into a `MifCoordSys` and writes a clause back for a
 * datum label and an optional transverse Mercator projection. The `Cursor` steps through the
 * tokens, and each step either takes the expected word or number or refuses with a reason. An
 * empty return with `Complete` false means the tokens ran out before the datum and projection were
 * all read. An empty return with `Complete` true means the clause was read whole. Numbers are
 * written back in plain fixed notation by `NumberText`, so the datum text and bounds never carry
 * an exponent.
 */
#include "datumer/files/mif_coordsys.hpp"

#include <charconv>

#include "common/text.hpp"
#include "datumer/files/mif_header.hpp"

namespace datumer {

namespace {

constexpr std::string_view kNotEarth = "координаты MIF-файла не земные (CoordSys NonEarth)";
constexpr std::string_view kUnknownClause = "CoordSys записан в неизвестном виде";
constexpr std::string_view kAffine =
    "CoordSys с аффинным преобразованием (Affine) не поддерживается";
constexpr std::string_view kUnits = "единицы CoordSys не метры (\"m\")";

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    // Without an exponent, which not every MIF reader takes; every double fits 400 characters.
    char buffer[400];
    // Fixed format with no precision gives the shortest digits that round-trip, so 0.0000001 is
    // written that way rather than as 1e-07. If the conversion fails, the text falls back to "0".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// The tokens one after another.
class Cursor {
  public:
    explicit Cursor(std::span<const std::string> tokens) : tokens_(tokens) {}
    bool AtEnd() const { return next_ == tokens_.size(); }
    std::string_view Peek() const { return AtEnd() ? std::string_view() : tokens_[next_]; }
    // Compares case-insensitively and is also used for punctuation tokens such as "," and "(".
    bool Word(std::string_view word) {
        if (AtEnd() || !common::EqualsIgnoringCase(tokens_[next_], word)) return false;
        ++next_;
        return true;
    }
    // The cursor advances only when the token reads as a number.
    bool Number(double& value) {
        if (AtEnd() || !ReadMifNumber(tokens_[next_], value)) return false;
        ++next_;
        return true;
    }
    // ", number"
    bool NextNumber(double& value) { return Word(",") && Number(value); }
    // Takes the next token whatever it is; at the end it gives an empty view.
    std::string_view Take() { return AtEnd() ? std::string_view() : tokens_[next_++]; }

  private:
    std::span<const std::string> tokens_;
    std::size_t next_ = 0;
};

// How many parameters follow a datum number: the custom forms carry theirs.
std::size_t DatumParameters(double datum) {
    // Only the custom datum numbers carry parameters. "999, 1, 2, 3, 4" is read as five numbers,
    // and any other datum number is read as one.
    if (datum == 999) return 4;   // ellipsoid, dX, dY, dZ
    if (datum == 9999) return 9;  // ellipsoid, dX, dY, dZ, rX, rY, rZ, scale, prime meridian
    return 0;
}

// "Bounds (x1, y1) (x2, y2)": read and dropped, the writer gives the target its own.
bool SkipBounds(Cursor& cursor) {
    // The corner values are read only to check the syntax and are then discarded.
    double value = 0.0;
    for (int corner = 0; corner < 2; ++corner)
        if (!cursor.Word("(") || !cursor.Number(value) || !cursor.NextNumber(value) ||
            !cursor.Word(")"))
            return false;
    return true;
}

std::string Refusal(std::string_view reason) {
    return std::string(reason);
}

}  // namespace

std::string ReadMifCoordSys(std::span<const std::string> tokens, MifCoordSys& clause) {
    // Reset first, so a refusal or a partial read leaves no fields from an earlier clause.
    clause = MifCoordSys();
    Cursor cursor(tokens);
    if (cursor.Word("nonearth")) return Refusal(kNotEarth);
    // Running out of tokens before a required one returns no reason and leaves `Complete` false:
    // the clause may go on in tokens not yet given.
    if (cursor.AtEnd()) return {};
    if (!cursor.Word("earth")) return Refusal(kUnknownClause);
    if (cursor.AtEnd()) return {};
    if (!cursor.Word("projection")) return Refusal(kUnknownClause);
    double type = 0.0;
    if (cursor.AtEnd()) return {};
    if (!cursor.Number(type)) return Refusal(kUnknownClause);
    // Only types 1 and 8 are taken. Type 3, for example, is refused with "проекция CoordSys 3 …".
    if (type != 1 && type != 8)
        return "проекция CoordSys " + NumberText(type) +
               " не поддерживается (только 1 - широта и долгота, 8 - поперечная Меркатора)";
    // The datum and its parameters.
    double value = 0.0;
    if (cursor.AtEnd()) return {};
    // The datum follows a comma, as in "Earth Projection 1, 104".
    if (!cursor.NextNumber(value)) return Refusal(kUnknownClause);
    clause.Datum.push_back(value);
    clause.DatumText = NumberText(value);
    for (std::size_t i = DatumParameters(value); i > 0; --i) {
        if (cursor.AtEnd()) return {};
        if (!cursor.NextNumber(value)) return Refusal(kUnknownClause);
        clause.Datum.push_back(value);
        clause.DatumText += ", " + NumberText(value);
    }
    if (type == 8) {
        if (cursor.AtEnd()) return {};
        if (!cursor.Word(",")) return Refusal(kUnknownClause);
        const std::string_view units = cursor.Take();
        // An empty unit token means the tokens ran out. Otherwise the units must be exactly the
        // quoted "m", quotes included.
        if (units.empty()) return {};
        if (units != "\"m\"") return Refusal(kUnits);
        // The five parameters in clause order are the central meridian, latitude of origin, scale,
        // false easting and false northing.
        double tm[5] = {};
        for (double& parameter : tm) {
            if (cursor.AtEnd()) return {};
            if (!cursor.NextNumber(parameter)) return Refusal(kUnknownClause);
        }
        // A scale that is not positive, whether zero or negative, is refused.
        if (!(tm[2] > 0.0)) return Refusal(kUnknownClause);
        clause.Projection = common::TransverseMercator{tm[0], tm[1], tm[2], tm[3], tm[4]};
    }
    // `Complete` is set before the optional tail is checked, so a refusal for Affine or for
    // trailing tokens still reports the datum as read.
    clause.Complete = true;
    // Affine is refused whether it comes before or after Bounds; any other token left over is an
    // unknown form.
    if (cursor.Word("affine")) return Refusal(kAffine);
    if (cursor.Word("bounds") && !SkipBounds(cursor)) return Refusal(kUnknownClause);
    if (cursor.Word("affine")) return Refusal(kAffine);
    if (!cursor.AtEnd()) return Refusal(kUnknownClause);
    return {};
}

// Without a projection, writes the geographic form with world bounds.
std::string MifCoordSysText(std::string_view datumLabel,
                            const std::optional<common::TransverseMercator>& projection) {
    std::string text = "CoordSys Earth Projection ";
    if (!projection)
        return text + "1, " + std::string(datumLabel) + " Bounds (-180, -90) (180, 90)";
    const common::TransverseMercator& tm = *projection;
    // The quarter meridian of every Earth-sized ellipsoid is below 10 002 200 m.
    constexpr double kEasting = 1000000.0, kNorthing = 10002200.0;
    text += "8, " + std::string(datumLabel) + ", \"m\", " + NumberText(tm.CentralMeridian) + ", " +
            NumberText(tm.LatitudeOfOrigin) + ", " + NumberText(tm.Scale) + ", " +
            NumberText(tm.FalseEasting) + ", " + NumberText(tm.FalseNorthing);
    text += " Bounds (" + NumberText(tm.FalseEasting - kEasting) + ", " +
            NumberText(tm.FalseNorthing - kNorthing) + ") (" +
            NumberText(tm.FalseEasting + kEasting) + ", " +
            NumberText(tm.FalseNorthing + kNorthing) + ")";
    return text;
}

}  // namespace datumer
