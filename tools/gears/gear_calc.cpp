#include "gear_calc.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-6;

// A text as the boxes read it: no number reads as 0.
double Real(const std::wstring& text) {
  return std::wcstod(text.c_str(), nullptr);
}
// Text to integer, as the pin computations read z and k.
int Whole(const std::wstring& text) {
  double v = Real(text);
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int>(v);
}

// Room for the largest finite double in fixed notation (309 digits and the six decimals).
std::wstring Fixed(double value) {
  wchar_t text[336];
  const int n = std::swprintf(text, 336, L"%.6f", value);
  return n < 0 ? std::wstring() : std::wstring(text, static_cast<size_t>(n));
}

// A difference of magnitude below 1e-6 counts as 0.
double Snap(double v) {
  return std::fabs(v) < kTiny ? 0.0 : v;
}

// Start values of the pressure angle for inv φ in [low, high): φ0 = c · (inv φ)^p degrees.
const struct {
  double low, high, p, c;
} kStartValues[] = {
    {0.0031171, 0.01076, 0.3274542530884485, 79.4387}, {0.01076, 0.02635, 0.321493046033308, 77.3045},
    {0.02635, 0.053751, 0.3133746604315379, 75.0385},  {0.053751, 0.09822, 0.3028927884491715, 72.7557},
    {0.09822, 0.16737, 0.289575621069, 70.5302},       {0.16737, 0.27285, 0.2739733463178041, 68.5768},
};

// The angle whose involute is the target, by Newton's method from the start value.
double SolveInv(double target, double phi) {
  for (int step = 0; step < 100; ++step) {
    double tan = std::tan(phi);
    double t = (tan - phi - target) / (tan * tan);
    if (!(std::fabs(t) >= 1e-15)) break;
    phi -= t;
  }
  return phi;
}

struct Gear {
  int kind;
  double m, alpha, invAlpha, dp;
  int zi, ki;  // z and k as the pin computations read them
  double dbi;  // m · zi · cos α

  double W(double x, double z, double k) const {
    return 2 * m * x * std::sin(alpha) + m * std::cos(alpha) * ((k - 0.5) * kPi + z * invAlpha);
  }
  // db, or db · cos(π / 2z) for an odd number of teeth.
  double PinBase() const { return zi % 2 == 0 ? dbi : dbi * std::cos(kPi / (2.0 * zi)); }

  bool PinMeasurement(double x, double* M) const {
    double s = m * (kPi / 2 + 2 * x * std::tan(alpha));
    double d = m * zi;
    double inv =
        kind == kTvxGearExternal ? s / d + invAlpha + dp / dbi - kPi / zi : s / d + invAlpha - dp / dbi;
    if (!std::isfinite(inv) || !(Snap(inv - kStartValues[0].low) > 0)) return false;
    for (const auto& row : kStartValues) {
      if (Snap(inv - row.low) < 0 || !(Snap(row.high - inv) > 0)) continue;
      double phi = SolveInv(inv, row.c * std::pow(inv, row.p) * 0.017453292519943295);
      double m0 = PinBase() / std::cos(phi);
      *M = kind == kTvxGearExternal ? m0 + dp : m0 - dp;
      return std::isfinite(*M);
    }
    return false;
  }

  // x and W from a measurement over (external) or between (internal) pins.
  bool FromPins(double M, double* x, double* w) const {
    if (M < kTiny) return false;
    double cosPhi = PinBase() / (kind == kTvxGearExternal ? M - dp : M + dp);
    // Outside (0, 1] the pin does not reach the flanks: there is no pressure angle at its centre.
    if (!(cosPhi > 0 && cosPhi <= 1)) return false;
    double phi = std::atan(std::sqrt(1 - cosPhi * cosPhi) / cosPhi);
    double inv = Gear_Inv(phi);
    if (kind == kTvxGearExternal)
      *x = (m * zi * (inv - dp / dbi + kPi / zi - invAlpha) - m * kPi / 2) / (2 * m * std::tan(alpha));
    else
      *x = (inv - kPi / (2.0 * zi) - invAlpha + dp / dbi) / (2 * std::tan(alpha) / zi);
    *w = W(*x, zi, ki);
    return std::isfinite(*x) && std::isfinite(*w);
  }
};

}  // namespace

double Gear_Inv(double phi) {
  return std::tan(phi) - phi;
}

bool Gear_Calculate(int kind, int choice, TvxGearTexts& texts, TvxGearResults* results, std::wstring* alert) {
  auto fail = [&](const wchar_t* text) {
    *alert = text;
    return false;
  };
  double z = Real(texts.z);
  if (!(z >= kTiny)) return fail(L"歯数の値が間違っています");
  double alpha = Real(texts.alpha) * kPi / 180.0;
  if (!(alpha >= kTiny)) return fail(L"圧力角の値が間違っています");
  double m = Real(texts.m);
  if (!(m >= kTiny)) return fail(L"モジュールの値が間違っています");
  double d = m * z, db = d * std::cos(alpha);
  texts.d = Fixed(d);
  texts.db = Fixed(db);
  double invAlpha = Gear_Inv(alpha);
  double k = Real(texts.k);
  if (!(k >= kTiny)) return fail(L"マタギ歯数の値が間違っています");
  double dp = Real(texts.dp);
  if (!(dp >= kTiny)) return fail(L"ピン径の値が間違っています");

  Gear gear{kind, m, alpha, invAlpha, dp, Whole(texts.z), Whole(texts.k), 0};
  gear.dbi = m * gear.zi * std::cos(alpha);
  const wchar_t* pinAlert =
      kind == kTvxGearExternal ? L"ＯＰＤの値が間違っています" : L"ＢＰＤの値が間違っています";
  double W = 0, M = 0, x = 0;
  switch (choice) {
    case kTvxGivenW:
      W = Real(texts.W);
      if (!(W >= kTiny)) return fail(L"ﾏﾀｷﾞ歯厚の値が間違っています");
      x = (W - m * std::cos(alpha) * ((k - 0.5) * kPi + z * invAlpha)) / (2 * m * std::sin(alpha));
      if (gear.zi < 1 || !gear.PinMeasurement(x, &M)) return fail(L"入力データが間違っています");
      break;
    case kTvxGivenM:
      M = Real(texts.M);
      if (gear.zi < 1 || !gear.FromPins(M, &x, &W)) return fail(pinAlert);
      break;
    default:
      x = Real(texts.x);
      W = gear.W(x, z, k);
      if (gear.zi < 1 || !gear.PinMeasurement(x, &M)) return fail(L"入力データが間違っています");
      break;
  }
  double s = 2 * m * x * std::tan(alpha) + m * kPi / 2;
  // Values too large for the boxes are refused rather than written as endless texts.
  for (double v : {d, db, s, W, M, x * m})
    if (!std::isfinite(v)) return fail(L"入力データが間違っています");
  texts.s = Fixed(s);
  texts.W = Fixed(W);
  texts.M = Fixed(M);
  texts.x = Fixed(x);
  texts.xm = Fixed(x * m);
  if (results) {
    *results = {z,
                invAlpha,
                d,
                db,
                s,
                (s / d + invAlpha) * db,
                Real(texts.da),
                Real(texts.df),
                Real(texts.ra),
                Real(texts.rf)};
  }
  return true;
}

std::wstring Gear_CheckForDrawing(const TvxGearResults& r) {
  if (!(r.da >= kTiny)) return L"大径の値が間違っています";
  // The drawing clamps cos φa to 1 as well: below the base circle the flank has no angle.
  double cosA = std::fmin(r.db / r.da, 1.0);
  double phiA = std::atan(std::sqrt(1 - cosA * cosA) / cosA);
  double psi = (r.s / r.d + r.invAlpha) - Gear_Inv(phiA);
  if (!(Snap(std::sin(psi) * r.da / 2) > 0)) {
    double target = r.s / r.d + r.invAlpha, phi = 1.5706;
    for (int step = 0; step < 100; ++step) {
      double tan = std::tan(phi);
      double next = phi - (tan - phi - target) / (tan * tan);
      bool settled = !(std::fabs(next - phi) >= 1e-15);
      phi = next;
      if (settled) break;
    }
    wchar_t text[128];
    std::swprintf(text, 128, L"大径の値が大きすぎます。\n(最大値 = %.4f)", r.db / std::cos(phi));
    return text;
  }
  // A small diameter at or beyond the large one leaves no flank to draw.
  if (!(r.df >= kTiny) || r.df >= r.da) return L"小径の値が間違っています";
  return L"";
}
