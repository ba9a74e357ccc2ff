#!/usr/bin/env python3
"""Pins every constant of the handbook to its source.

    check_constants.py HANDBOOK_DIR

SOURCES below is written from the sources themselves, not from the
handbook's generator: the CODATA 2022 recommended values (NIST, May 2024)
as published, with their standard uncertainties, and the definitions of the
SI and of conventional values.  For every constant of the handbook:

- a measured value equals the published digits exactly;
- an exact value agrees with every published digit (NIST truncates an exact
  value that does not end, marked "...");
- where GNU units knows the constant exactly, it agrees to 1e-12 relative
  (its measured constants are CODATA 2018, so it cannot judge those).

The measured values are also held to the relations between them (a0 from
alpha and R_inf, mu_B from m_e, Z0 from mu0 ...), which catches a digit
mistyped in the table as well as in the handbook; the unit "а. е. м." must be
the constant m_u; and the table and the handbook must list the same marks.
"""

import json
import subprocess
import sys
from decimal import Decimal, getcontext
from pathlib import Path

from check_units import base_unit

getcontext().prec = 50

CODATA = "CODATA 2022"
SI = "SI 2019, exact"
CONVENTIONAL = "conventional, exact"

# mark: (published value, source, GNU units expression or None)
SOURCES = {
    "pi": ("3.141 592 653 589 793 238 462 643 383 279...", "mathematics", "pi"),
    "e": ("2.718 281 828 459 045 235 360 287 471 35...", "mathematics", "exp(1)"),
    "rad": ("1", "SI unit of plane angle", None),
    "sr": ("1", "SI unit of solid angle", None),
    "g": ("9.806 65", CONVENTIONAL + " (3rd CGPM, 1901)", "gravity"),
    "p_атм": ("101 325", CONVENTIONAL + " (standard atmosphere)", "atm"),
    "p_ст": ("100 000", CONVENTIONAL + " (IUPAC standard-state pressure)", "100 kPa"),
    "T_0": ("273.15", CONVENTIONAL + " (zero of the Celsius scale)", "stdtemp"),
    "G": ("6.674 30(15) e-11", CODATA, None),
    "c0": ("299 792 458", SI, "c"),
    "h_P": ("6.626 070 15 e-34", SI, "h"),
    "hbar": ("1.054 571 817... e-34", SI, "hbar"),
    "q_e": ("1.602 176 634 e-19", SI, "e"),
    "k_B": ("1.380 649 e-23", SI, "k"),
    "N_A": ("6.022 140 76 e23", SI, "avogadro"),
    "R_u": ("8.314 462 618...", SI, "R"),
    "F_Ф": ("96 485.332 12...", SI, "faraday / mol"),
    "V_m": ("22.413 969 54... e-3", SI + " (273.15 K, 101.325 kPa)", "molarvolume / mol"),
    "n_L": ("2.686 780 111... e25", SI + " (273.15 K, 101.325 kPa)", "loschmidt"),
    "M_u": ("1.000 000 001 05(31) e-3", CODATA, None),
    "eps0": ("8.854 187 8188(14) e-12", CODATA, None),
    "mu0": ("1.256 637 061 27(20) e-6", CODATA, None),
    "Z_0": ("376.730 313 412(59)", CODATA, None),
    "sigma_SB": ("5.670 374 419... e-8", SI, "stefanboltzmann"),
    "b_W": ("2.897 771 955... e-3", SI, "wiendisplacement"),
    "c_1": ("3.741 771 852... e-16", SI, "2 pi h c^2"),
    "c_2": ("1.438 776 877... e-2", SI, "h c / k"),
    "R_inf": ("10 973 731.568 157(12)", CODATA, None),
    "a_0": ("5.291 772 105 44(82) e-11", CODATA, None),
    "r_e": ("2.817 940 3205(13) e-15", CODATA, None),
    "lambda_C": ("2.426 310 235 38(76) e-12", CODATA, None),
    "alpha_f": ("7.297 352 5643(11) e-3", CODATA, None),
    "m_e": ("9.109 383 7139(28) e-31", CODATA, None),
    "qm_e": ("1.758 820 008 38(55) e11", CODATA + " (-e/m_e, as a magnitude)", None),
    "m_p": ("1.672 621 925 95(52) e-27", CODATA, None),
    "m_n": ("1.674 927 500 56(85) e-27", CODATA, None),
    "m_u": ("1.660 539 068 92(52) e-27", CODATA, None),
    "mu_B": ("9.274 010 0657(29) e-24", CODATA, None),
    "mu_N": ("5.050 783 7393(16) e-27", CODATA, None),
    "Phi_0": ("2.067 833 848... e-15", SI, "h / 2 e"),
    "K_J": ("483 597.848 4... e9", SI, "K_J"),
    "G_0": ("7.748 091 729... e-5", SI, "conductancequantum"),
    "R_K": ("25 812.807 45...", SI, "h / e^2"),
}


class Published:
    """A published value: its digits, whether they cut an exact value short,
    and its standard uncertainty (0 for an exact value)."""

    def __init__(self, text):
        text = text.replace(" ", "")
        mantissa, _, exponent = text.partition("e")
        self.truncated = mantissa.endswith("...")
        mantissa = mantissa.removesuffix("...")
        uncertainty = "0"
        if "(" in mantissa:
            mantissa, _, uncertainty = mantissa.partition("(")
            uncertainty = uncertainty.rstrip(")")
        scale = Decimal(f"1e{exponent or 0}")
        decimals = len(mantissa.partition(".")[2])
        self.value = Decimal(mantissa) * scale
        self.last_digit = Decimal(f"1e-{decimals}") * scale
        self.uncertainty = Decimal(uncertainty) * self.last_digit


def gnu_value(expression, dimension):
    result = subprocess.run(["units", "-t", "-d", "15", expression, base_unit(dimension)],
                            capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout.strip():
        raise ValueError((result.stdout + result.stderr).strip())
    return Decimal(result.stdout.split()[0])


def verdicts(constants, dimensions):
    """What is wrong with the handbook's constants against SOURCES."""
    for mark in sorted(set(SOURCES) - set(constants)):
        yield f"{mark}: in the table of sources, not in the handbook"
    for mark, value in constants.items():
        if mark not in SOURCES:
            yield f"{mark}: no source in the table"
            continue
        text, source, gnu = SOURCES[mark]
        published = Published(text)
        if published.truncated:
            # The published digits alone would pass an exact value cut to
            # them; GNU units holds it to 1e-12.
            if not gnu:
                yield f"{mark}: an exact value that does not end needs a GNU units expression"
            if abs(value - published.value) >= published.last_digit:
                yield f"{mark} = {value}: {source} gives {text}"
        elif value != published.value:
            yield f"{mark} = {value}: {source} gives {text}"
        if gnu:
            try:
                expected = gnu_value(gnu, dimensions[mark])
            except ValueError as error:
                yield f"{mark}: GNU units cannot check it: {error}"
                continue
            if abs(value - expected) > Decimal("1e-12") * abs(expected):
                yield f"{mark} = {value}: GNU units gives {expected} for {gnu}"


# The measured constants hang together: mark = expression of other constants,
# within the published uncertainty of the mark.
RELATIONS = {
    "a_0": "alpha_f / (4 * pi * R_inf)",
    "r_e": "alpha_f**3 / (4 * pi * R_inf)",
    "lambda_C": "alpha_f**2 / (2 * R_inf)",
    "m_e": "2 * R_inf * h_P / (c0 * alpha_f**2)",
    "mu_B": "q_e * hbar / (2 * m_e)",
    "mu_N": "q_e * hbar / (2 * m_p)",
    "qm_e": "q_e / m_e",
    "M_u": "m_u * N_A",
    "mu0": "2 * alpha_f * h_P / (q_e**2 * c0)",
    "eps0": "1 / (mu0 * c0**2)",
    "Z_0": "mu0 * c0",
}


def broken_relations(constants):
    names = {mark: value for mark, value in constants.items() if mark.isidentifier()}
    for mark, expression in RELATIONS.items():
        expected = eval(expression, {}, names)
        # Rounding of the other published values adds up to a few units of
        # their last digits, far below any standard uncertainty here.
        allowed = Published(SOURCES[mark][0]).uncertainty
        if abs(constants[mark] - expected) > allowed:
            yield f"{mark} = {constants[mark]}, but {expression} = {expected:.12e}"


def main(folder):
    constants, dimensions, measures = {}, {}, {}
    quantities = {}
    for path in sorted(Path(folder).glob("*.json")):
        document = json.loads(path.read_text(encoding="utf-8"))
        quantities.update({q["name"]: q["dimension"] for q in document.get("quantities", [])})
        measures.update({m["mark"]: m for m in document.get("measures", [])})
        for c in document.get("constants", []):
            constants[c["mark"]] = Decimal(c["value"])
            dimensions[c["mark"]] = c["tie"]["quantity"] if c["tie"] else None
    if not constants:
        print(f"no constants in {folder}")
        return 1
    dimensions = {mark: quantities.get(q, [0] * 9) for mark, q in dimensions.items()}
    problems = list(verdicts(constants, dimensions)) + list(broken_relations(constants))
    amu = measures.get("а. е. м.")
    if amu is None or Decimal(amu["coefficient"]) != constants.get("m_u"):
        problems.append("the unit а. е. м. is not the constant m_u")
    for text in problems:
        print(text)
    print(f"{len(constants)} constants, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "handbook"))
