// Number and angle formatting of the host (see units.h for the formats).
#include "db/units.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <numbers>
#include <string>

#include "ed/resbuf.h"
#include "ed/sysvars.h"

namespace tvx_units {
namespace {

// Converts distances and angles to text and back in the host's unit formats, and offers this
// through four acdb functions. Formatting works on a non-negative number: it is rounded as decimal
// digits, as a fraction or as a count of the smallest angle unit, then trimmed by the DIMZIN bits,
// and a distance gets its sign last. Reading runs a small cursor over the trimmed text and accepts
// it only when nothing is left over. The acdb functions fill in current settings where -1 is
// passed and turn the outcome into RTNORM or RTERROR. This limit on precision also keeps the
// shifts and the scaled integers below within a long long.
constexpr int kMaxPrecision = 16;
constexpr double kPi = std::numbers::pi;

// A non-negative value rounded half away from zero to a number of decimals, as digit strings.
struct Decimal {
  std::string whole;  // without leading zeros, "0" for less than one
  std::string frac;   // exactly the requested number of digits
  // Relies on whole having its leading zeros stripped; a text such as "00" would not count as
  // zero.
  bool IsZero() const { return whole == "0" && frac.find_first_not_of('0') == std::string::npos; }
};

// Rounds the value's shortest decimal form, so that 1.005 (stored as 1.00499999...) rounds as
// the 1.005 the user typed.
Decimal RoundDecimal(double v, int places) {
  char buf[64];
  // Without a precision argument to_chars gives the shortest digits that read back as the same
  // double, so 1.005 arrives as "1.005e+00".
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  int exp = std::stoi(s.substr(e + 1));
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  int point = exp + 1;  // digits before the decimal point
  // 0.05 is "5e-02", which gives point -1: one zero goes in front, the digits become "05" and
  // point 0.
  if (point < 0) {
    digits.insert(0, size_t(-point), '0');
    point = 0;
  }
  // One digit more than is kept, so that the digit deciding the rounding exists even for short
  // values.
  size_t need = size_t(point + places + 1);
  if (digits.size() < need) digits.append(need - digits.size(), '0');
  bool up = digits[size_t(point + places)] >= '5';
  digits.resize(size_t(point + places));
  if (up) {
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
    // The carry ran through all digits: 9.99 to one place keeps "99", which becomes "00", then
    // "100" with point 2, so 10.0. With no digit kept, as for 0.5 to zero places, the same branch
    // yields 1.
    if (i < 0) {
      digits.insert(0, "1");
      ++point;
    } else {
      ++digits[size_t(i)];
    }
  }
  Decimal d;
  d.whole = digits.substr(0, size_t(point));
  d.frac = digits.substr(size_t(point));
  size_t nz = d.whole.find_first_not_of('0');
  // Values below one leave whole empty or all zeros here, and both become "0".
  d.whole = nz == std::string::npos ? "0" : d.whole.substr(nz);
  return d;
}

// Applies DIMZIN's decimal bits: 8 trailing zeros and a bare point, 4 the leading zero.
std::string DecimalText(const Decimal& d, int dimzin) {
  std::string whole = d.whole, frac = d.frac;
  if (dimzin & 8) {
    size_t last = frac.find_last_not_of('0');
    frac = last == std::string::npos ? "" : frac.substr(0, last + 1);
  }
  // The zero is dropped only before a nonzero fraction: 0.50 becomes ".50", while 0.00 keeps its
  // zero.
  if ((dimzin & 4) && whole == "0" && frac.find_first_not_of('0') != std::string::npos) whole.clear();
  std::string out = whole;
  if (!frac.empty()) out += "." + frac;
  return out.empty() ? "0" : out;
}

// Rounds the mantissa's digits the way RoundDecimal does, with one digit before the point.
std::string Scientific(double a, int prec, int dimzin) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  int exp = std::stoi(s.substr(e + 1));
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  size_t keep = size_t(prec + 1);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    int i = int(keep) - 1;
    while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
    if (i < 0) {
      digits.insert(0, "1");
      // The extra digit from the carry is cut and the exponent takes it up: 9.996 with precision 2
      // goes from "999" to "1000" to "100", giving 1.00E+01.
      digits.resize(keep);
      ++exp;
    } else {
      ++digits[size_t(i)];
    }
  }
  if (a == 0) exp = 0;
  Decimal mant{digits.substr(0, 1), digits.substr(1)};
  std::string out = DecimalText(mant, dimzin & 8);
  char ex[16];
  // At least two exponent digits are written, so 0.00001 ends in E-05, while larger exponents take
  // three.
  std::snprintf(ex, sizeof ex, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  return out + ex;
}

std::string WholeText(double w) {
  // Room for the largest double, which has 309 digits before the point. Printing the double itself
  // avoids a cast that could overflow an integer.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", w);
  return buf;
}

// Joins feet and inches by DIMZIN's low bits.
std::string FeetInches(double feet, const std::string& inches, bool inches_zero, int dimzin) {
  int zin = dimzin & 3;
  // The low bits mean: 0 hides zero feet and zero inches, 1 shows both, 2 shows zero feet only, 3
  // shows zero inches only. Five feet exactly is 5' under 0 and 5'-0" under 1.
  bool show_zero_feet = zin == 1 || zin == 2, show_zero_inches = zin == 1 || zin == 3;
  bool with_feet = feet != 0 || show_zero_feet;
  bool with_inches = !inches_zero || show_zero_inches;
  // With both parts hidden the text would be empty, so the zero inches are written after all.
  if (!with_feet && !with_inches) return inches + "\"";
  std::string out;
  if (with_feet) out = WholeText(feet) + "'";
  if (with_feet && with_inches) out += "-";
  if (with_inches) out += inches + "\"";
  return out;
}

std::string Engineering(double a, int prec, int dimzin) {
  double inches = std::fmod(a, 12.0);  // exact, also for values far beyond a double's integers
  double feet = (a - inches) / 12;
  Decimal in = RoundDecimal(inches, prec);
  // Rounding can fill up a foot: 23.96 with precision 1 splits into 1 foot and 11.96, which rounds
  // to 12.0 and so becomes 2 feet and zero inches.
  if (std::stod(in.whole) >= 12) {
    feet += 1;
    in = RoundDecimal(0, prec);
  }
  return FeetInches(feet, DecimalText(in, dimzin & 12), in.IsZero(), dimzin);
}

// Whole units and a fraction n/d of 2^prec parts, rounded half away from zero.
void SplitFraction(double a, int prec, double* whole, long long* num, long long* den) {
  *whole = std::floor(a);
  *den = 1LL << prec;
  *num = std::llround((a - *whole) * double(*den));
  // The fraction may round up to a whole: 2.97 in sixteenths gives 16/16, which becomes 3 with no
  // fraction.
  if (*num >= *den) {
    *whole += 1;
    *num = 0;
  }
  // The denominator is a power of two, so halving until the numerator is odd gives lowest terms:
  // 6/16 becomes 3/8.
  while (*num != 0 && *num % 2 == 0) {
    *num /= 2;
    *den /= 2;
  }
}

// keep_zero_whole matters after a feet part, where 12.5 must read 1'-0 1/2" and not 1'-1/2".
std::string FractionText(double whole, long long num, long long den, bool keep_zero_whole) {
  if (num == 0) return WholeText(whole);
  std::string frac = std::to_string(num) + "/" + std::to_string(den);
  if (whole == 0 && !keep_zero_whole) return frac;
  return WholeText(whole) + " " + frac;
}

std::string Architectural(double a, int prec, int dimzin) {
  double whole;
  long long num, den;
  SplitFraction(a, prec, &whole, &num, &den);
  // Feet are split off after the rounding, so 11.99 in quarters is already 12 here and needs no
  // second carry.
  double inches = std::fmod(whole, 12.0);
  double feet = (whole - inches) / 12;
  bool inches_zero = inches == 0 && num == 0;
  int zin = dimzin & 3;
  // Must follow the same rule for showing feet as FeetInches, or the inches text will not fit what
  // stands before it.
  bool with_feet = feet != 0 || zin == 1 || zin == 2;
  return FeetInches(feet, FractionText(inches, num, den, with_feet), inches_zero, dimzin);
}

long long RoundAway(double v) {
  return std::llround(v);
}

// Degrees, minutes and seconds of a non-negative angle in degrees, with the precision's last unit
// rounded: 0 degrees, 1-2 minutes, 3-4 seconds, 5 and more seconds with precision - 4 decimals.
// *units is the rounded angle counted in that last unit and *per_degree how many make a degree.
std::string DmsText(double deg, int prec, int dimzin, long long* units, long long* per_degree) {
  int decimals = prec >= 5 ? prec - 4 : 0;
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  long long per = prec == 0 ? 1 : prec <= 2 ? 60 : 3600 * scale;
  // Rounding once, in the smallest unit, lets the divisions below do the carrying: 44.9999 degrees
  // to minutes is 2700 units, so 45d0' and never 44d60'. At precision 16 a full turn is about
  // 1.3e18 units, which still fits.
  long long q = RoundAway(deg * double(per));
  *units = q;
  *per_degree = per;
  long long d = q / per, rest = q % per;
  std::string out = std::to_string(d) + "d";
  if (prec == 0) return out;
  if (prec <= 2) return out + std::to_string(rest) + "'";
  long long per_minute = 60 * scale;
  out += std::to_string(rest / per_minute) + "'";
  long long sec = rest % per_minute;
  Decimal s{std::to_string(sec / scale), decimals ? std::to_string(sec % scale) : ""};
  // The remainder lost its leading zeros as a number: 5 thousandths must become "005", or it would
  // read as half a second.
  if (decimals) s.frac.insert(0, size_t(decimals) - s.frac.size(), '0');
  return out + DecimalText(s, dimzin & 8) + "\"";
}

// Angles run counterclockwise from east, while a bearing is counted from north or south: 60
// degrees is N 30d E and 210 degrees is S 60d W at precision 0.
std::string Surveyor(double deg, int prec, int dimzin) {
  char ns, ew;
  double bearing;
  if (deg <= 180) {
    ns = 'N';
    ew = deg <= 90 ? 'E' : 'W';
    bearing = std::fabs(90 - deg);
  } else {
    ns = 'S';
    ew = deg <= 270 ? 'W' : 'E';
    bearing = std::fabs(270 - deg);
  }
  long long units, per;
  std::string dms = DmsText(bearing, prec, dimzin, &units, &per);
  // The rounded count decides, so a bearing that only rounds to 0 or 90 is also written as a
  // single letter; 359.9999 degrees at precision 0 is E.
  if (units == 0) return std::string(1, ns);
  if (units == 90 * per) return std::string(1, ew);
  return std::string(1, ns) + " " + dms + " " + ew;
}

// A decimal angle in a unit whose full turn is `turn`, a full turn after rounding shown as 0.
std::string DecimalAngle(double v, double turn, int prec, int dimzin) {
  Decimal d = RoundDecimal(v, prec);
  // 359.97 with one decimal rounds to 360.0 and is shown as 0.0, since a full turn is the same
  // direction as none.
  if (d.frac.find_first_not_of('0') == std::string::npos && std::stod(d.whole) >= turn)
    d = RoundDecimal(0, prec);
  return DecimalText(d, dimzin);
}

std::wstring Widen(const std::string& s) {
  // Copying char by char is enough because the formatters above produce plain ASCII.
  return std::wstring(s.begin(), s.end());
}

// ---- reading ------------------------------------------------------------------------------------

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}
wchar_t Upper(wchar_t c) {
  return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

// A cursor over text it only refers to, so the string must outlive it. Peek gives 0 at the end,
// which matches no digit or separator, so the loops stop there without a test of their own.
struct Reader {
  const std::wstring& s;
  size_t i = 0;
  bool End() const { return i >= s.size(); }
  wchar_t Peek() const { return End() ? 0 : s[i]; }
  void SkipSpaces() {
    while (!End() && (s[i] == L' ' || s[i] == L'\t')) ++i;
  }
  bool Eat(wchar_t c) {
    if (Peek() != c) return false;
    ++i;
    return true;
  }
  // An unsigned decimal number, with an exponent only when allowed.
  bool Number(double* v, bool exponent = false) {
    size_t start = i, digits = 0;
    while (IsDigit(Peek())) ++i, ++digits;
    if (Peek() == L'.') {
      ++i;
      while (IsDigit(Peek())) ++i, ++digits;
    }
    // A lone point is no number; the cursor goes back so the caller can try another form.
    if (digits == 0) {
      i = start;
      return false;
    }
    if (exponent && (Peek() == L'e' || Peek() == L'E')) {
      size_t mark = i++;
      if (Peek() == L'+' || Peek() == L'-') ++i;
      if (!IsDigit(Peek())) {
        // An e without digits after it is left unread: "5e+" yields 5 and leaves "e+" for the
        // caller.
        i = mark;
      } else {
        while (IsDigit(Peek())) ++i;
      }
    }
    *v = std::wcstod(s.substr(start, i - start).c_str(), nullptr);
    return true;
  }
  bool Integer(long long* v) {
    size_t start = i;
    while (IsDigit(Peek())) ++i;
    // Eighteen digits always fit a long long, whereas stoll throws on overflow. On failure the
    // cursor stays where it stopped, and resetting it is up to the caller.
    if (i == start || i - start > 18) return false;
    *v = std::stoll(s.substr(start, i - start));
    return true;
  }
};

std::wstring Trim(const std::wstring& t) {
  size_t b = t.find_first_not_of(L" \t"), e = t.find_last_not_of(L" \t");
  return b == std::wstring::npos ? L"" : t.substr(b, e - b + 1);
}

bool PlainNumber(const std::wstring& t, double* v) {
  Reader r{t};
  bool neg = r.Eat(L'-');
  if (!neg) r.Eat(L'+');
  double x;
  // Both checks come before the write, so *v is untouched when the text has anything after the
  // number.
  if (!r.Number(&x, true) || !r.End()) return false;
  *v = neg ? -x : x;
  return true;
}

// Inches (or units): a number, a fraction n/d, or a number and a fraction ("3 1/2", "3-1/2").
bool InchesPart(Reader& r, double* v) {
  double whole = 0;
  long long num = 0, den = 1;
  size_t start = r.i;
  bool have_whole = r.Number(&whole);
  if (have_whole && r.Peek() == L'/') {  // "1/2": the number was a numerator
    r.i = start;
    have_whole = false;
    whole = 0;
  }
  if (have_whole) {
    size_t mark = r.i;
    if (!r.Eat(L'-')) r.SkipSpaces();
    // A separator counts only with a digit behind it; otherwise it is given back and stays as
    // unread text.
    if (!IsDigit(r.Peek())) r.i = mark;
  }
  if (IsDigit(r.Peek())) {
    size_t mark = r.i;
    if (r.Integer(&num) && r.Eat(L'/') && r.Integer(&den) && den != 0) {
      // "2 1/2" is accepted but "2.5 1/2" is not, as a fraction may only follow a whole number.
      if (have_whole && whole != std::floor(whole)) return false;
    } else {
      r.i = mark;
      return false;
    }
  } else if (!have_whole) {
    return false;
  }
  *v = whole + double(num) / double(den);
  return true;
}

bool FeetAndInches(const std::wstring& t, double* v) {
  Reader r{t};
  bool neg = r.Eat(L'-');
  double feet = 0, inches = 0;
  size_t start = r.i;
  double x;
  // A number without a foot mark is not feet, so the cursor returns to the start and the text is
  // read as inches alone.
  if (r.Number(&x) && r.Eat(L'\'')) {
    feet = x;
    r.SkipSpaces();
    r.Eat(L'-');
    r.SkipSpaces();
    if (r.End()) {
      *v = (neg ? -1 : 1) * feet * 12;
      return true;
    }
  } else {
    r.i = start;
  }
  // The sign covers feet and inches together: -1'-6" is -18, and 5'-6 1/2" is 66.5.
  if (!InchesPart(r, &inches)) return false;
  r.Eat(L'"');
  if (!r.End()) return false;
  *v = (neg ? -1 : 1) * (feet * 12 + inches);
  return true;
}

bool Fractional(const std::wstring& t, double* v) {
  Reader r{t};
  bool neg = r.Eat(L'-');
  double x;
  if (!InchesPart(r, &x) || !r.End()) return false;
  *v = neg ? -x : x;
  return true;
}

// Degrees from "45d30'15.5\"", "45d30'", "45d" or a plain number.
bool DmsDegrees(Reader& r, double* deg) {
  double d = 0, m = 0, s = 0;
  if (!r.Number(&d)) return false;
  if (r.Eat(L'd')) {
    size_t mark = r.i;
    double x;
    if (r.Number(&x) && r.Eat(L'\'')) {
      m = x;
      // The mark moves past the minutes, so a failed try at seconds gives up only the seconds. A
      // number lacking its mark, as in "45d30", stays unread and makes the caller refuse the text.
      mark = r.i;
      if (r.Number(&x) && r.Eat(L'"')) {
        s = x;
      } else {
        r.i = mark;
      }
    } else {
      r.i = mark;
    }
  }
  *deg = d + m / 60 + s / 3600;
  return true;
}

bool SurveyorAngle(const std::wstring& t, double* rad) {
  Reader r{t};
  wchar_t first = Upper(r.Peek());
  // One letter alone names an axis direction; any other single character fails here, and
  // ParseAngle then tries it as plain degrees.
  if (t.size() == 1) {
    switch (first) {
      case L'E':
        *rad = 0;
        return true;
      case L'N':
        *rad = kPi / 2;
        return true;
      case L'W':
        *rad = kPi;
        return true;
      case L'S':
        *rad = 3 * kPi / 2;
        return true;
    }
    return false;
  }
  if (first != L'N' && first != L'S') return false;
  ++r.i;
  r.SkipSpaces();
  double bearing;
  if (!DmsDegrees(r, &bearing) || bearing > 90) return false;
  r.SkipSpaces();
  wchar_t last = Upper(r.Peek());
  if (last != L'E' && last != L'W') return false;
  ++r.i;
  if (!r.End()) return false;
  // The reverse of Surveyor: N 30 E is 90 - 30 = 60 degrees and S 30 E is 270 + 30 = 300.
  double deg = first == L'N' ? (last == L'E' ? 90 - bearing : 90 + bearing)
                             : (last == L'E' ? 270 + bearing : 270 - bearing);
  *rad = deg * kPi / 180;
  return true;
}

}  // namespace

bool FormatDistance(double value, int unit, int precision, int dimzin, std::wstring* text) {
  // Infinities and NaN have no digits to round, and a bad precision would break the shifts and
  // digit counts further down. *text is left alone on failure.
  if (!std::isfinite(value) || precision < 0 || precision > kMaxPrecision) return false;
  double a = std::fabs(value);
  std::string body;
  switch (unit) {
    case 1:
      body = Scientific(a, precision, dimzin);
      break;
    case 2: {
      Decimal d = RoundDecimal(a, precision);
      body = DecimalText(d, dimzin);
      // Drops the sign of a value that vanished in rounding: -0.004 with two decimals is 0.00.
      if (d.IsZero()) value = 0;
      break;
    }
    case 3:
      body = Engineering(a, precision, dimzin);
      break;
    case 4:
      body = Architectural(a, precision, dimzin);
      break;
    case 5: {
      double whole;
      long long num, den;
      SplitFraction(a, precision, &whole, &num, &den);
      body = FractionText(whole, num, den, false);
      break;
    }
    default:
      return false;
  }
  // A value that rounds to zero is written without a sign.
  bool zero = body.find_first_of("123456789") == std::string::npos ||
              (unit == 1 && body.find_first_of("123456789") > body.find('E'));
  *text = Widen((value < 0 && !zero ? "-" : "") + body);
  return true;
}

bool FormatAngle(double radians, int unit, int precision, int dimzin, std::wstring* text) {
  if (!std::isfinite(radians) || precision < 0 || precision > kMaxPrecision) return false;
  double t = std::fmod(radians, 2 * kPi);
  // fmod keeps the sign of its input, so negative angles are moved up by a turn: -90 degrees
  // becomes 270.
  if (t < 0) t += 2 * kPi;
  // A tiny negative angle plus a full turn can round to exactly the full turn, which has to count
  // as 0.
  if (t >= 2 * kPi) t = 0;
  double deg = t * 180 / kPi;
  std::string out;
  long long units, per;
  switch (unit) {
    case 0:
      out = DecimalAngle(deg, 360, precision, dimzin);
      break;
    case 1:
      out = DmsText(deg, precision, dimzin, &units, &per);
      // 359.9999 degrees in whole minutes rounds to 360d0' and is written again as 0d0'.
      if (units >= 360 * per) out = DmsText(0, precision, dimzin, &units, &per);
      break;
    case 2:
      out = DecimalAngle(t * 200 / kPi, 400, precision, dimzin) + "g";
      break;
    case 3:
      out = DecimalText(RoundDecimal(t, precision), dimzin) + "r";
      break;
    case 4:
      out = Surveyor(deg, precision, dimzin);
      break;
    default:
      return false;
  }
  *text = Widen(out);
  return true;
}

bool ParseDistance(const std::wstring& text, int unit, double* value) {
  std::wstring t = Trim(text);
  double v;
  switch (unit) {
    case 1:
    case 2:
      if (!PlainNumber(t, &v)) return false;
      break;
    case 3:
    case 4:
      // The plain form goes first, so a bare number, also one with an exponent, is taken as
      // inches.
      if (!PlainNumber(t, &v) && !FeetAndInches(t, &v)) return false;
      break;
    case 5:
      if (!PlainNumber(t, &v) && !Fractional(t, &v)) return false;
      break;
    default:
      return false;
  }
  *value = v;
  return true;
}

bool ParseAngle(const std::wstring& text, int unit, double* radians) {
  std::wstring t = Trim(text);
  if (t.empty()) return false;
  double v;
  if (unit == 4) {
    if (SurveyorAngle(t, &v)) {
      *radians = v;
      return true;
    }
    unit = 1;  // a bearing may also be given as a plain angle
  }
  Reader r{t};
  // Only a minus is taken here; a leading plus makes the number fail.
  bool neg = r.Eat(L'-');
  double x;
  switch (unit) {
    case 0:
      if (!r.Number(&x, true)) return false;
      // The unit letter is optional, but it must follow the number directly, as a space before it
      // would remain unread.
      r.Eat(L'd');
      v = x * kPi / 180;
      break;
    case 1:
      if (!DmsDegrees(r, &x)) return false;
      v = x * kPi / 180;
      break;
    case 2:
      if (!r.Number(&x, true)) return false;
      r.Eat(L'g');
      v = x * kPi / 200;
      break;
    case 3:
      if (!r.Number(&x, true)) return false;
      r.Eat(L'r');
      v = x;
      break;
    default:
      return false;
  }
  // Leftover text refuses the whole input. An accepted angle is not reduced to one turn, so 720
  // degrees gives 4 pi.
  if (!r.End()) return false;
  *radians = neg ? -v : v;
  return true;
}

}  // namespace tvx_units

namespace {

// Drawing settings read through the host's variable access; the fallback is the new-drawing value.
int CurrentSetting(const ACHAR* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  // A variable may arrive as a short or a long; other types count as unreadable and give the
  // fallback.
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return rb.resval.rlong;
  return fallback;
}

int Deliver(bool ok, const std::wstring& text, ACHAR* str, size_t len) {
  if (str == nullptr || len == 0) return RTERROR;
  // The terminator needs a place too, so six characters take a len of 7. Text that does not fit is
  // not cut: the buffer gets an empty string and the caller RTERROR.
  if (!ok || text.size() + 1 > len) {
    str[0] = 0;
    return RTERROR;
  }
  std::wmemcpy(str, text.c_str(), text.size() + 1);
  return RTNORM;
}

}  // namespace

int acdbRToS(double value, int unit, int prec, ACHAR* str, size_t len) {
  // Unit and precision are replaced independently, so a caller may fix one and follow the drawing
  // for the other. DIMZIN is read from the settings in either case.
  if (unit == -1) unit = CurrentSetting(L"LUNITS", 2);
  if (prec == -1) prec = CurrentSetting(L"LUPREC", 4);
  std::wstring text;
  bool ok = tvx_units::FormatDistance(value, unit, prec, CurrentSetting(L"DIMZIN", 0), &text);
  return Deliver(ok, text, str, len);
}

int acdbAngToS(double value, int unit, int prec, ACHAR* str, size_t len) {
  if (unit == -1) unit = CurrentSetting(L"AUNITS", 0);
  if (prec == -1) prec = CurrentSetting(L"AUPREC", 0);
  std::wstring text;
  bool ok = tvx_units::FormatAngle(value, unit, prec, CurrentSetting(L"DIMZIN", 0), &text);
  return Deliver(ok, text, str, len);
}

int acdbDisToF(const ACHAR* str, int unit, double* value) {
  if (str == nullptr || value == nullptr) return RTERROR;
  if (unit == -1) unit = CurrentSetting(L"LUNITS", 2);
  return tvx_units::ParseDistance(str, unit, value) ? RTNORM : RTERROR;
}

int acdbAngToF(const ACHAR* str, int unit, double* value) {
  // Both pointers are checked before the text is converted to a wstring, which must not be built
  // from null. *value changes only on RTNORM.
  if (str == nullptr || value == nullptr) return RTERROR;
  if (unit == -1) unit = CurrentSetting(L"AUNITS", 0);
  return tvx_units::ParseAngle(str, unit, value) ? RTNORM : RTERROR;
}
