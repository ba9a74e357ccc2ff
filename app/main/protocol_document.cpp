#include "main/protocol_document.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>

#include "main/typeset_formula.h"

namespace tessarin {

namespace {

const QString kTwoBlanks = QStringLiteral("  ");
// Indents are set with fixed blanks: margins in pixels would not scale to
// the resolution of a printer, and other blanks at the start of a block are
// dropped.
const QString kIndent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
const QString kFormulaOpen = QStringLiteral("<div class=\"formula\">") + kIndent;

enum class Section { None, InitialData, Unknowns, Formulas, Derivation, Substitution, Answer };

Section sectionOf(const QString &heading) {
    if (heading == u"Исходные данные:") return Section::InitialData;
    if (heading == u"Найти:") return Section::Unknowns;
    if (heading == u"Расчётные формулы:") return Section::Formulas;
    if (heading == u"Вывод формул:") return Section::Derivation;
    if (heading == u"Подстановка значений:") return Section::Substitution;
    if (heading == u"Ответ:") return Section::Answer;
    return Section::None;
}

bool isEngineName(const QString &text) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_\\x{0400}-\\x{04FF}]\\w*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return name.match(text).hasMatch();
}

bool startsLatin(const QString &text) {
    return !text.isEmpty() && text[0].unicode() < 128 && text[0].isLetter();
}

QString description(const QString &text) {
    return text.isEmpty() ? QString() : text.toHtmlEscaped() + QStringLiteral("&nbsp; ");
}

// "описание  имя = значение  единица"; the description and the unit are
// optional, and so is the value.
QString sourceHtml(const QString &line) {
    QString head = line, value, unit;
    const qsizetype equals = line.indexOf(QStringLiteral(" = "));
    if (equals >= 0) {
        head = line.left(equals);
        value = line.mid(equals + 3);
        if (const qsizetype u = value.lastIndexOf(kTwoBlanks); u >= 0) {
            unit = value.mid(u + 2);
            value.truncate(u);
        }
    } else {
        // Without a value, "a  b" is a description and a name, or a name
        // and a unit: a name of the engine starting with a Latin letter
        // followed by something else is the latter.
        QStringList parts = line.split(kTwoBlanks);
        if (parts.size() >= 3 || (parts.size() == 2 && startsLatin(parts[0]) && !startsLatin(parts[1]))) {
            unit = parts.takeLast();
            head = parts.join(kTwoBlanks);
        }
    }
    QString desc, name = head;
    if (const qsizetype n = head.lastIndexOf(kTwoBlanks); n >= 0) {
        desc = head.left(n);
        name = head.mid(n + 2);
    }
    if (!isEngineName(name)) return typesetText(line);
    QString html = description(desc) + italicName(name);
    if (equals >= 0) html += QStringLiteral(" = ") + typesetFormula(value);
    if (!unit.isEmpty()) html += QStringLiteral("&nbsp; ") + typesetUnit(unit);
    return html;
}

// "описание  имя в единица".
QString unknownHtml(const QString &line) {
    QString desc, rest = line, unit;
    if (const qsizetype n = line.indexOf(kTwoBlanks); n >= 0) {
        desc = line.left(n);
        rest = line.mid(n + 2);
    }
    QString name = rest;
    if (const qsizetype v = rest.indexOf(QStringLiteral(" в ")); v >= 0) {
        name = rest.left(v);
        unit = rest.mid(v + 3);
    }
    if (!isEngineName(name)) return typesetText(line);
    QString html = description(desc) + italicName(name);
    if (!unit.isEmpty()) html += QStringLiteral(" в ") + typesetUnit(unit);
    return html;
}

// "описание  имя = результат единица": one blank before the unit.
QString answerHtml(const QString &line) {
    const qsizetype equals = line.indexOf(QStringLiteral(" = "));
    if (equals < 0) return typesetText(line);
    QString head = line.left(equals), result = line.mid(equals + 3), unit;
    // The engine writes no blank into a result, so the last blank, if
    // any, comes before the unit.
    if (const qsizetype u = result.lastIndexOf(u' '); u >= 0) {
        unit = result.mid(u + 1);
        result.truncate(u);
    }
    QString desc, name = head;
    if (const qsizetype n = head.lastIndexOf(kTwoBlanks); n >= 0) {
        desc = head.left(n);
        name = head.mid(n + 2);
    }
    if (!isEngineName(name)) return typesetText(line);
    QString html = description(desc) + italicName(name) + QStringLiteral(" = <b>") + typesetFormula(result) +
                   QStringLiteral("</b>");
    if (!unit.isEmpty()) html += u' ' + typesetUnit(unit);
    return html;
}

// "описание  формула": the description above, the formula set below it.
QString formulaHtml(const QString &line) {
    const qsizetype n = line.lastIndexOf(kTwoBlanks);
    if (n < 0) return kFormulaOpen + typesetFormula(line) + QStringLiteral("</div>");
    return line.left(n).toHtmlEscaped() + kFormulaOpen + typesetFormula(line.mid(n + 2)) +
           QStringLiteral("</div>");
}

QString lineHtml(Section section, const QString &line) {
    switch (section) {
        case Section::InitialData:
            return sourceHtml(line);
        case Section::Unknowns:
            return unknownHtml(line);
        case Section::Formulas:
            return formulaHtml(line);
        case Section::Derivation:
        case Section::Substitution:
            return kFormulaOpen + typesetFormula(line) + QStringLiteral("</div>");
        case Section::Answer:
            return answerHtml(line);
        case Section::None:
            break;
    }
    return typesetText(line);
}

QString withoutBlanks(const QString &text) {
    QString result;
    for (const QChar c : text)
        if (!c.isSpace()) result += c;
    return result;
}

// The line's HTML, followed by the line as written when the two read
// differently.
QString paragraph(Section section, const QString &line) {
    const QString html = lineHtml(section, line);
    QString result = QStringLiteral("<div class=\"line\">") + html + QStringLiteral("</div>");
    // Four blanks of the small print stand about as wide as a formula's indent.
    if (withoutBlanks(QTextDocumentFragment::fromHtml(html).toPlainText()) != withoutBlanks(line))
        result += QStringLiteral("<p class=\"text\">&nbsp;&nbsp;&nbsp;&nbsp;") + line.toHtmlEscaped() +
                  QStringLiteral("</p>");
    return result;
}

const QString kStyle = QStringLiteral(
    "h1 { font-size: 16pt; font-weight: bold; }"
    "h2 { font-size: 12pt; font-weight: bold; margin-top: 12px; margin-bottom: 4px; }"
    "div.line { margin-top: 3px; margin-bottom: 1px; }"
    "div.formula { font-size: 12pt; }"
    "p.text { margin-top: 0px; margin-bottom: 2px; font-family: 'DejaVu Sans Mono', monospace; font-size: "
    "8pt; color: #606060; }"
    "table.answer { border-color: #404040; border-style: solid; background-color: #eef3fa; }");

}  // namespace

QString protocolHtml(const QStringList &lines) {
    QString body;
    Section section = Section::None;
    bool answerOpen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A heading is a line of its own after an empty one; the first line
        // is the protocol's title.
        const Section heading = (i > 0 && lines[i - 1].isEmpty()) ? sectionOf(line) : Section::None;
        if (i == 0) {
            body += QStringLiteral("<h1>") + line.toHtmlEscaped() + QStringLiteral("</h1>");
        } else if (heading != Section::None) {
            if (answerOpen) body += QStringLiteral("</td></tr></table>");
            section = heading;
            body += QStringLiteral("<h2>") + line.toHtmlEscaped() + QStringLiteral("</h2>");
            // The answer stands apart, in a frame of its own.
            answerOpen = section == Section::Answer;
            if (answerOpen)
                body += QStringLiteral(
                    "<table class=\"answer\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"8\" "
                    "bgcolor=\"#eef3fa\"><tr><td>");
        } else if (!line.isEmpty()) {
            body += paragraph(section, line);
        }
    }
    if (answerOpen) body += QStringLiteral("</td></tr></table>");
    return QStringLiteral("<html><head><style>") + kStyle + QStringLiteral("</style></head><body>") + body +
           QStringLiteral("</body></html>");
}

void setProtocol(QTextDocument &document, const QStringList &lines) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"), QStringLiteral("serif")});
    font.setPointSize(11);
    document.setDefaultFont(font);
    // A long formula has no blank to break at, and a page is narrow.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setHtml(protocolHtml(lines));
}

std::unique_ptr<QTextDocument> protocolDocument(const QStringList &lines) {
    auto document = std::make_unique<QTextDocument>();
    setProtocol(*document, lines);
    return document;
}

bool writePdf(const QTextDocument &document, const QString &fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        // The writer finishes the file when it goes.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Протокол решения"));
        writer.setCreator(QStringLiteral("Тессарин"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
        document.print(&writer);
    }
    return file.commit();
}

}  // namespace tessarin
