// How far apart two screen colours look, with normal vision and to the three kinds of
// dichromats: sRGB to linear light, the dichromat's simulation matrix (Machado, Oliveira and
// Fernandes 2009, severity 1, on linear RGB), back to sRGB (clamped to the screen's gamut), to
// CIE L*a*b* (D65) and the CIEDE2000 difference.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace colourvision {

using RGB = std::array<double, 3>;  // components 0 to 1

// A new kind needs its own matrix and branch in simulate(), whose last choice takes whatever isn't
// tested before it as Tritanopia.
enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };

// Expects a component from 0 to 1 and doesn't clamp; 0.5 becomes about 0.214.
inline double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double toGamma(double c) {
    // The simulation matrices can leave the range: pure red gives a blue of -0.01182 for
    // deuteranopia and a red of 1.255528 for tritanopia. Clamping keeps the result a colour the
    // screen can show.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The colour as the viewer sees it, in sRGB.
inline RGB simulate(const RGB& srgb, Vision vision) {
    using M = std::array<std::array<double, 3>, 3>;
    // Rows give the output's red, green and blue, columns weigh the input's. In all three matrices
    // each row adds up to 1 within a millionth, so greys stay grey; a mistyped coefficient would
    // tint them.
    static constexpr M kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                         {0.280085, 0.672501, 0.047413},
                                         {-0.011820, 0.042940, 0.968881}}};
    static constexpr M kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                       {0.114503, 0.786281, 0.099216},
                                       {-0.003882, -0.048116, 1.051998}}};
    static constexpr M kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                       {-0.078411, 0.930809, 0.147602},
                                       {0.004733, 0.691367, 0.303900}}};
    // Returned as it came, without the clamp and rounding of a trip through linear light.
    if (vision == Vision::Normal) return srgb;
    const M& m = vision == Vision::Deuteranopia ? kDeuteranopia
                 : vision == Vision::Protanopia ? kProtanopia
                                                : kTritanopia;
    const RGB lin = {toLinear(srgb[0]), toLinear(srgb[1]), toLinear(srgb[2])};
    RGB out{};
    for (int i = 0; i < 3; ++i)
        out[i] = toGamma(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

struct Lab {
    double L, a, b;
};

// White, {1, 1, 1}, sums to the same X, Y and Z that f's arguments are divided by, so it lands on
// L = 100 with a and b at 0; black gives L = 0.
inline Lab toLab(const RGB& srgb) {
    const double r = toLinear(srgb[0]), g = toLinear(srgb[1]), b = toLinear(srgb[2]);
    // sRGB primaries, D65 white.
    const double X = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double Z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        // The straight piece near black avoids the cube root's endless slope at 0. Both pieces
        // give 6/29 at the threshold, and f(0) = 4/29 makes L = 116 * 4/29 - 16 = 0.
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The result doesn't depend on the order of p and q: swapping them flips the signs of dL, dC and
// dH together, and those enter only as squares or as the product dC * dH.
inline double ciede2000(const Lab& p, const Lab& q) {
    constexpr double kPi = 3.14159265358979323846;
    const auto deg = [&](double r) { return r * 180 / kPi; };
    const auto rad = [&](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // Stretches the a axis for dull colours: g is near 0.5 at grey, about 0.146 at a mean chroma
    // of 25, and near 0 for vivid ones.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double C1 = std::hypot(a1, p.b), C2 = std::hypot(a2, q.b);
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);

    const double dL = q.L - p.L, dC = C2 - C1;
    double dh = 0;
    // A grey has no hue, so no hue difference counts against it.
    if (C1 * C2 != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees, -340 becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(C1 * C2) * std::sin(rad(dh / 2));

    const double L = (p.L + q.L) / 2, C = (C1 + C2) / 2;
    // When one colour is grey its hue is 0, so the plain sum is already the other colour's hue and
    // must not be halved.
    double h = h1 + h2;
    if (C1 * C2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            h = (h1 + h2) / 2;
        else
            h = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(h - 30)) + 0.24 * std::cos(rad(2 * h)) +
                     0.32 * std::cos(rad(3 * h + 6)) - 0.20 * std::cos(rad(4 * h - 63));
    // A bump centred on hue 275, in the blues, that fades within a few dozen degrees; elsewhere rt
    // is almost 0.
    const double dTheta = 30 * std::exp(-std::pow((h - 275) / 25, 2));
    const double C7 = std::pow(C, 7);
    const double rc = 2 * std::sqrt(C7 / (C7 + std::pow(25.0, 7)));
    // Lightness counts fully at L = 50 and less towards both ends: sl is about 1.75 at L = 100.
    const double sl = 1 + 0.015 * (L - 50) * (L - 50) / std::sqrt(20 + (L - 50) * (L - 50));
    const double sc = 1 + 0.045 * C, sh = 1 + 0.015 * C * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) +
                     rt * (dC / sc) * (dH / sh));
}

// How far apart the two colours look to that viewer.
inline double distance(const RGB& x, const RGB& y, Vision vision) {
    return ciede2000(toLab(simulate(x, vision)), toLab(simulate(y, vision)));
}

}  // namespace colourvision
