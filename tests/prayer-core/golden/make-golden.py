#!/usr/bin/env python3
"""The golden days of the prayer-time engine, worked out by a second, separate transcription of the
engine's rules in Python (the NOAA solar position, the bisection on the sun's refracted elevation, the
method table, truncation to the second and the minute rounding of the windows).

    tests/prayer-core/golden/make-golden.py > tests/prayer-core/golden/golden-days.txt

Output, one block per case:
    case <label> <yyyy-mm-dd> <latitude> <longitude> <method> <madhab> <ramadan 0|1>
    <waqt> <start> <end>        one line per window, instants in seconds since 1970 UTC
    end
Lines starting with "#" are comments.

The engine's rules for days that the text leaves open are followed here as in the engine:
- the seventh-of-the-night cap applies at |latitude| >= 55, south as well as north;
- a Fajr or Isha outside the engine day is not folded back into it (a fraction of 1 or more lies in the
  next day, below 0 in the previous day) and the seconds are not wrapped at 24 hours;
- a NaN target or a NaN elevation met by the bisection gives NaN;
- a window that ends before it starts is left out.
"""

import datetime
import math

PI = 3.141592653589793
RAD = PI / 180
DEG = 180 / PI
NAN = float("nan")

# Fajr angle, then the Isha rule: an angle (a negative number) or minutes after sunset as
# ("min", outside Ramadan, in Ramadan).
METHODS = {
    "muslimWorldLeague": (-18, -17),
    "karachi": (-18, -18),
    "tehran": (-17.7, -14),
    "ummAlQura": (-18.5, ("min", 90, 120)),
    "ummAlQura90": (-18.5, ("min", 90, 90)),
    "ummAlQura120": (-18.5, ("min", 120, 120)),
    "egyptian": (-19.5, -17.5),
    "northAmerica": (-15, -15),
    "kuwait": (-18, -17.5),
    "france": (-12, -12),
    "singapore": (-20, -18),
    "turkey": (-18, -17),
    "russia": (-16, -15),
    "malaysia": (-20, -18),
    "jafari": (-16, -14.5),
}
SHADOW = {"hanafi": 2, "standard": 1}


def sind(x):
    return math.sin(x * RAD)


def cosd(x):
    return math.cos(x * RAD)


def tand(x):
    return math.tan(x * RAD)


def acosd(x):
    if x < -1 or x > 1 or math.isnan(x):
        return NAN
    return math.acos(x) * DEG


def asind(x):
    return math.asin(x) * DEG


def atand(x):
    return math.atan(x) * DEG


def day_number(y, m, d):
    return datetime.date(y, m, d).toordinal() - datetime.date(1970, 1, 1).toordinal()


def zone_of(lon):
    return math.floor(lon / 15 + 0.5)


def reduce(x):
    if math.isnan(x):
        return x
    r = x - math.trunc(x)
    if r < 0:
        r += 1
    return r


class Sun:
    pass


def solar(D, f, lat, lon, z):
    jd = D + 25567 + 2415020.5 + f - z / 24
    T = (jd - 2451545) / 36525
    L0 = math.fmod(280.46646 + T * (36000.76983 + 0.0003032 * T), 360)
    M = 357.52911 + T * (35999.05029 - 0.0001537 * T)
    e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T)
    C = (sind(M) * (1.914602 - T * (0.004817 + 0.000014 * T))
         + sind(2 * M) * (0.019993 - 0.000101 * T)
         + sind(3 * M) * 0.000289)
    omega = 125.04 - 1934.136 * T
    lam = L0 + C - 0.00569 - 0.00478 * sind(omega)
    eps0 = 23 + (26 + (21.448 - T * (46.815 + T * (0.00059 - 0.001813 * T))) / 60) / 60
    eps = eps0 + 0.00256 * cosd(omega)
    dec = asind(sind(eps) * sind(lam))
    y = tand(eps / 2) * tand(eps / 2)
    E = 4 * ((y * sind(2 * L0) - 2 * e * sind(M) + 4 * e * y * sind(M) * cosd(2 * L0)
              - 0.5 * y * y * sind(4 * L0) - 1.25 * e * e * sind(2 * M)) * DEG)
    tst = math.fmod(abs(f * 1440 + E + 4 * lon - 60 * z + 1440), 1440)
    H = tst / 4 - 180
    alpha = 90 - acosd(sind(lat) * sind(dec) + cosd(lat) * cosd(dec) * cosd(H))
    if alpha > 85:
        R = 0
    elif alpha > 5:
        t = tand(alpha)
        R = 58.1 / t - 0.07 / (t * t * t) + 0.000086 / (t * t * t * t * t)
    elif alpha > -0.575:
        R = 1735 + alpha * (-518.2 + alpha * (103.4 + alpha * (-12.79 + alpha * 0.711)))
    else:
        R = -20.772 / tand(alpha)
    s = Sun()
    s.declination = dec
    s.elevation = alpha + R / 3600
    s.noon = (720 - 4 * lon - E + 60 * z) / 1440
    H0 = acosd(-0.01453808050249674 / (cosd(lat) * cosd(dec)) - tand(lat) * tand(dec))
    s.sunrise = s.noon - 4 * H0 / 1440
    s.sunset = s.noon + 4 * H0 / 1440
    return s


def search(afternoon, D, a, lat, lon):
    z = zone_of(lon)
    if math.isnan(a):
        return NAN
    if afternoon:
        lo, hi = solar(D, 0.75, lat, lon, z).noon, 1.0
    else:
        lo, hi = 0.0, solar(D, 0.25, lat, lon, z).noon
    mid = (lo + hi) / 2
    e = solar(D, mid, lat, lon, z).elevation
    while True:
        if math.isnan(e):
            return NAN
        if not (e < a - 0.0009 or e > a + 0.0009):
            return mid
        if abs(hi - lo) < 1e-8:
            return NAN
        if afternoon:
            if e < a - 0.0009:
                hi = mid
            else:
                lo = mid
        else:
            if e < a - 0.0009:
                lo = mid
            else:
                hi = mid
        mid = (lo + hi) / 2
        e = solar(D, mid, lat, lon, z).elevation


def high(lat):
    return abs(lat) >= 55


def fajr(D, method, lat, lon):
    z = zone_of(lon)
    F = search(False, D, METHODS[method][0], lat, lon)
    S = solar(D, 0.5, lat, lon, z).sunrise
    N = reduce(S - solar(D - 1, 0.5, lat, lon, z).sunset)
    if math.isnan(F):
        F = S - N / 7
    elif high(lat) and N / 7 < reduce(S - F):
        F = S - N / 7
    return F


def isha(D, method, ramadan, lat, lon):
    z = zone_of(lon)
    sigma = solar(D, 0.5, lat, lon, z).sunset
    N = reduce(solar(D + 1, 0.5, lat, lon, z).sunrise - sigma)
    rule = METHODS[method][1]
    if isinstance(rule, tuple):
        minutes = rule[2] if ramadan else rule[1]
        I = sigma + minutes / 1440
        if math.isnan(I):
            I = sigma + N / 7
    else:
        I = search(True, D, rule, lat, lon)
        if math.isnan(I):
            I = sigma + N / 7
        elif high(lat) and reduce(I - sigma) > N / 7:
            I = sigma + N / 7
    return I


def asr(D, madhab, lat, lon):
    dec = solar(D, 0.5, lat, lon, zone_of(lon)).declination
    a = atand(1 / (SHADOW[madhab] + abs(tand(lat - dec))))
    return search(True, D, a, lat, lon)


def zawal(D, lat, lon):
    z = zone_of(lon)
    n = solar(D, 0.5, lat, lon, z).noon
    a = solar(D, n, lat, lon, z).elevation - 0.01
    return search(False, D, a, lat, lon), search(True, D, a, lat, lon)


def seconds(D, f):
    if math.isnan(f) or math.isinf(f):
        return NAN
    h = math.trunc(24 * f)
    m = math.trunc((24 * f - h) * 60)
    s = math.trunc((1440 * f - 60 * h - m) * 60)
    return 86400 * D + 3600 * h + 60 * math.fmod(m, 60) + math.fmod(s, 60)


def up(x):
    if math.isnan(x):
        return NAN
    return math.ceil(x / 60) * 60


def before(x):
    return up(x) - 60


def day_windows(y, mo, d, method, madhab, ramadan, lat, lon, margin=0):
    D = day_number(y, mo, d)
    z = zone_of(lon)
    sun = solar(D, 0.5, lat, lon, z)
    sr = seconds(D, sun.sunrise)
    ss = seconds(D, sun.sunset)
    sr15 = seconds(D, sun.sunrise + 15 / 1440)
    fj = seconds(D, fajr(D, method, lat, lon))
    nfj = seconds(D + 1, fajr(D + 1, method, lat, lon))
    ar = seconds(D, asr(D, madhab, lat, lon))
    ish = seconds(D, isha(D, method, ramadan, lat, lon))
    zs, ze = (seconds(D, x) for x in zawal(D, lat, lon))
    noon_name = "jumma" if D % 7 == 1 else "dhuhr"
    # On a night too short for Isha, Maghrib ends where the next day's Fajr begins.
    maghrib_end = up(ish) - 1
    if not math.isnan(ish) and not math.isnan(nfj) and up(ish) > before(nfj):
        maghrib_end = before(nfj) - 1
    rows = [
        ("fajr", before(fj), before(sr) - 1),
        ("sunrise", before(sr), up(sr15) - 1),
        ("duha", up(sr15), before(zs) - 1),
        ("zawal", before(zs), up(ze) - 1),
        (noon_name, up(ze), up(ar) - 1),
        ("asr", up(ar), up(ss) - 1),
        ("maghrib", up(ss) + 60 * margin, maghrib_end),
        ("isha", up(ish), before(nfj) - 60 * margin),
    ]
    out = []
    for waqt, start, end in rows:
        if math.isnan(start) or math.isnan(end) or end < start:
            continue
        out.append((waqt, int(start) - 3600 * z, int(end) - 3600 * z))
    return out


# label, date, latitude, longitude, method, madhab, Ramadan
CASES = [
    ("mecca-ramadan-friday", "2025-03-14", 21.4225, 39.8262, "ummAlQura", "standard", 1),
    ("mecca-summer", "2025-06-21", 21.4225, 39.8262, "ummAlQura", "standard", 0),
    ("riyadh", "2025-01-15", 24.7136, 46.6753, "ummAlQura120", "standard", 0),
    ("doha", "2025-09-10", 25.2854, 51.5310, "ummAlQura90", "standard", 0),
    ("jakarta", "2025-04-10", -6.2088, 106.8456, "singapore", "standard", 0),
    ("kuala-lumpur", "2025-08-01", 3.1390, 101.6869, "malaysia", "standard", 0),
    ("london-spring", "2025-03-15", 51.5074, -0.1278, "muslimWorldLeague", "standard", 0),
    ("london-winter-hanafi", "2025-12-21", 51.5074, -0.1278, "muslimWorldLeague", "hanafi", 0),
    ("new-york", "2025-07-04", 40.7128, -74.0060, "northAmerica", "standard", 0),
    ("sao-paulo", "2025-01-20", -23.5505, -46.6333, "muslimWorldLeague", "standard", 0),
    ("cape-town-winter", "2025-06-21", -33.9249, 18.4241, "muslimWorldLeague", "hanafi", 0),
    ("sydney-summer", "2025-12-25", -33.8688, 151.2093, "muslimWorldLeague", "standard", 0),
    ("kuwait", "2025-02-10", 29.3759, 47.9774, "kuwait", "standard", 0),
    ("karachi", "2025-10-05", 24.8607, 67.0011, "karachi", "hanafi", 0),
    ("istanbul", "2025-05-20", 41.0082, 28.9784, "turkey", "hanafi", 0),
    ("kazan-summer", "2025-06-21", 55.7963, 49.1088, "russia", "hanafi", 0),
    ("kazan-winter", "2025-12-21", 55.7963, 49.1088, "russia", "hanafi", 0),
    ("tehran", "2025-03-21", 35.6892, 51.3890, "tehran", "standard", 0),
    ("cairo-friday", "2025-08-15", 30.0444, 31.2357, "egyptian", "standard", 0),
    ("paris", "2025-09-01", 48.8566, 2.3522, "france", "standard", 0),
    ("qom", "2025-11-11", 34.6416, 50.8746, "jafari", "standard", 0),
    ("dhaka", "2025-02-28", 23.8103, 90.4125, "karachi", "hanafi", 0),
    ("urumqi-zone-87e", "2025-04-01", 43.8256, 87.6168, "muslimWorldLeague", "hanafi", 0),
    ("north-60-summer", "2025-06-21", 60.0, 10.75, "muslimWorldLeague", "standard", 0),
    ("north-60-winter", "2025-12-21", 60.0, 10.75, "muslimWorldLeague", "standard", 0),
    ("south-60-summer", "2025-12-21", -60.0, -45.0, "muslimWorldLeague", "standard", 0),
    ("south-60-winter", "2025-06-21", -60.0, -45.0, "muslimWorldLeague", "standard", 0),
    ("south-58-france", "2025-11-01", -58.0, 10.0, "france", "standard", 0),
    ("north-58-france", "2025-05-01", 58.0, 10.0, "france", "standard", 0),
    ("reykjavik-isha-past-midnight", "2025-06-21", 64.15, -21.94, "ummAlQura120", "standard", 0),
    ("svalbard-polar-day", "2025-06-21", 78.2232, 15.6267, "muslimWorldLeague", "standard", 0),
    ("svalbard-polar-night", "2025-12-21", 78.2232, 15.6267, "muslimWorldLeague", "standard", 0),
]


def main():
    print("# Prayer windows worked out by tests/prayer-core/golden/make-golden.py; do not edit by hand.")
    print("# case <label> <date> <latitude> <longitude> <method> <madhab> <ramadan>, then <waqt> <start> <end>")
    for label, date, lat, lon, method, madhab, ramadan in CASES:
        y, mo, d = (int(p) for p in date.split("-"))
        print(f"case {label} {date} {lat!r} {lon!r} {method} {madhab} {ramadan}")
        for waqt, start, end in day_windows(y, mo, d, method, madhab, bool(ramadan), lat, lon):
            print(f"{waqt} {start} {end}")
        print("end")


if __name__ == "__main__":
    main()
