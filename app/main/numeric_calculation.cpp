/*
 * Connects numeric solving to the engine. Given values become engine assignments, and the engine's
 * root or system solver runs on them. The engine's outcome is then mapped onto an answer that
 * holds either the result texts or a message for the user. needsNumericSolution is the check run
 * beforehand: it asks the engine to isolate the variable and tests for the "occurs more than once"
 * refusal. The remaining functions build the protocol lines for a numeric answer.
 */
#include "main/numeric_calculation.h"

#include "engine/engine.h"
#include "engine/numeric.h"
#include "main/protocol.h"
#include "main/solver_messages.h"
#include "platform/text.h"

namespace tessarin {

namespace {

// The engine's code for a variable that occurs more than once.
constexpr engine::Code kOccursMoreThanOnce = 32;

// Only sources whose value text differs from their name are passed. {"g", "9.81"} becomes g =
// 9.81, while {"x", "x"} is left out, so the engine treats x as unknown.
std::vector<engine::Assignment> assignments(const std::vector<NumericSource> &sources) {
    std::vector<engine::Assignment> given;
    for (const NumericSource &source : sources)
        if (source.value != source.name) given.push_back({toBaseString(source.name), toBaseString(source.value)});
    return given;
}

// The sources left as symbols: a source whose value is its own name.
QStringList withoutValues(const std::vector<NumericSource> &sources) {
    QStringList names;
    for (const NumericSource &source : sources)
        if (source.value == source.name) names << source.name;
    return names;
}

QStringList fromBaseNames(const std::vector<std::string> &names) {
    QStringList list;
    for (const std::string &name : names) list << fromBase(name);
    return list;
}

}  // namespace

bool needsNumericSolution(const QString &content, const QString &name) {
    engine::Result<engine::ExpressionHandle> parsed = engine::parse(toBaseString(content));
    // A formula the engine cannot parse, or a parse with no expression, answers false, so it never
    // takes the numeric path.
    if (!parsed.ok() || !parsed.value) return false;
    // Any other transpose result, success included, means repetition does not block isolation.
    return engine::transpose(parsed.value.get(), toBaseString(name)).code == kOccursMoreThanOnce;
}

NumericFormulaAnswer solveFormulaNumerically(const QString &content, const QString &name,
                                             const std::vector<NumericSource> &sources) {
    // The outcome starts as Failed, and only the Solved and NeedsValues branches change it. Every
    // other branch leaves Failed and just sets a message.
    NumericFormulaAnswer answer;
    const engine::Roots roots = engine::solveForRoots(toBaseString(content), toBaseString(name), assignments(sources));
    switch (roots.outcome) {
        case engine::NumericOutcome::kSolved:
            answer.outcome = NumericFormulaAnswer::Outcome::Solved;
            // Each root is stored as engine text in base units; the unit conversion is done later
            // by numericRootsLine.
            for (const long double root : roots.values) answer.roots << ValueToText(root);
            // The engine's shown index is kept as it is and points into roots.
            answer.shown = static_cast<int>(roots.shown);
            break;
        case engine::NumericOutcome::kNeedsValues:
            answer.outcome = NumericFormulaAnswer::Outcome::NeedsValues;
            answer.message = QStringLiteral("Переменная %1 не выражается из формулы и ищется численно. "
                                            "Для этого задайте значения: %2")
                                 .arg(name, fromBaseNames(roots.missing).join(QStringLiteral(", ")));
            break;
        case engine::NumericOutcome::kBadInput:
            // A nonzero engine code has its own message. Zero is taken to mean the text is not an
            // equation with a single "=".
            answer.message = roots.code ? SolverMessage(roots.code)
                                        : QStringLiteral("Формула %1 не является уравнением: численно "
                                                         "решаются только формулы с одним знаком \"=\"")
                                              .arg(content);
            break;
        case engine::NumericOutcome::kNotDetermined:
            answer.message = QStringLiteral("При заданных значениях формула %1 не определяет переменную %2")
                                 .arg(content, name);
            break;
        default:
            answer.message = QStringLiteral("Не найдено действительного значения переменной %1, "
                                            "при котором выполняется формула %2")
                                 .arg(name, content);
            // The generic no-root message is extended with the engine's reason only when it gave a
            // code.
            if (roots.code) answer.message += QStringLiteral(": ") + SolverMessage(roots.code);
            break;
    }
    return answer;
}

QString numericDerivationLine(const QString &name, const QString &content) {
    return QStringLiteral("%1 найдена численно из соотношения %2 (значение проверено подстановкой)")
        .arg(name, content);
}

QString numericRootsLine(const QString &name, const QStringList &roots, long double coefficient,
                         const QString &unit) {
    // With zero or one root there is nothing extra to list, so the line is empty and adds nothing.
    if (roots.size() < 2) return {};
    QStringList parts;
    for (const QString &root : roots) {
        // Conversion is requested only when the coefficient differs from exactly 1, that is, when
        // the row's unit is not the base unit.
        const QString shown = resultValueText(root, coefficient != 1.0L, coefficient);
        // The unit is appended only when there is one, so a unitless row reads "x = 2" with no
        // trailing space.
        parts << name + " = " + shown + (unit.isEmpty() ? QString() : " " + unit);
    }
    return QStringLiteral("Все найденные действительные корни: ") + parts.join(QStringLiteral("; "));
}

NumericSystemAnswer solveSystemNumerically(const QStringList &formulas, const std::vector<NumericSource> &sources) {
    NumericSystemAnswer answer;
    std::vector<std::string> texts;
    for (const QString &formula : formulas) texts.push_back(toBaseString(formula));
    // The same assignment rule as the single-formula path applies: every self-named source is an
    // unknown for the system.
    const engine::SystemSolution solution = engine::solveSystem(texts, assignments(sources));
    switch (solution.outcome) {
        case engine::NumericOutcome::kSolved:
            answer.solved = true;
            answer.names = fromBaseNames(solution.unknowns);
            for (const long double value : solution.values) answer.values << ValueToText(value);
            break;
        case engine::NumericOutcome::kNotDetermined: {
            // The self-named sources are the values the user could still supply. The hint is added
            // only when there are some.
            const QStringList missing = withoutValues(sources);
            answer.message = QStringLiteral("Система не выражает искомые переменные, и для численного решения "
                                            "неизвестных больше, чем формул");
            if (!missing.isEmpty())
                answer.message += QStringLiteral(". Задайте значения: ") + missing.join(QStringLiteral(", "));
            break;
        }
        case engine::NumericOutcome::kNoRoot:
            answer.message = QStringLiteral("При заданных значениях не выполняется формула %1")
                                 .arg(formulas.value(static_cast<int>(solution.badMember)));
            if (solution.code) answer.message += QStringLiteral(": ") + SolverMessage(solution.code);
            break;
        case engine::NumericOutcome::kBadInput:
            // As in the single-formula case, a zero code is read as "not an equation", and the
            // message names the offending member.
            answer.message = solution.code ? SolverMessage(solution.code)
                                           : QStringLiteral("Формула %1 не является уравнением")
                                                 .arg(formulas.value(static_cast<int>(solution.badMember)));
            break;
        default:
            answer.message = QStringLiteral("Численное решение системы не найдено: метод Ньютона не сошёлся "
                                            "ни из одного начального приближения");
            break;
    }
    return answer;
}

QString numericSystemDerivationLine() {
    return QStringLiteral("Система не решается в явном виде и решена численно (метод Ньютона); "
                          "решение проверено подстановкой во все формулы");
}

}  // namespace tessarin
