// The typeset protocol: how formulas are set, that the document is built of
// the text form's lines and loses none of them, on screen and in a PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

#include "app/recording_platform.h"
#include "main/context_help.h"
#include "main/protocol.h"
#include "main/protocol_document.h"
#include "main/report_form.h"
#include "main/typeset_formula.h"

namespace tessarin::testing {
namespace {

struct FormulaCase {
    const char *text;
    const char *html;
};

class TypesetFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(TypesetFormula, SetsVariablesPowersAndRoots) {
    EXPECT_EQ(typesetFormula(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, TypesetFormula,
    ::testing::Values(
        FormulaCase{"v=s/t", "<i>v</i> = <i>s</i>/<i>t</i>"},
        // pi is the number; functions stay upright; "*" is a raised dot.
        FormulaCase{"T=2*pi*sqrt(l/g)",
                    "<i>T</i> = 2·π·√<span style=\"text-decoration: overline\"><i>l</i>/<i>g</i></span>"},
        FormulaCase{"s=v0*t+a*sqr(t)/2", "<i>s</i> = <i>v0</i>·<i>t</i> + <i>a</i>·<i>t</i><sup>2</sup>/2"},
        FormulaCase{"P=pow(T,4)", "<i>P</i> = <i>T</i><sup>4</sup>"},
        // A compound base keeps or gets its brackets; the exponent's own go.
        FormulaCase{"y=pow(a+b,(n-1))", "<i>y</i> = (<i>a</i> + <i>b</i>)<sup><i>n</i> − 1</sup>"},
        FormulaCase{"y=sqr(sqrt(x))",
                    "<i>y</i> = (√<span style=\"text-decoration: overline\"><i>x</i></span>)<sup>2</sup>"},
        FormulaCase{"N=N0*pow2(-t/T_half)", "<i>N</i> = <i>N0</i>·2<sup>−<i>t</i>/<i>T_half</i></sup>"},
        FormulaCase{"x=root(3,V)",
                    "<i>x</i> = <sup>3</sup>√<span style=\"text-decoration: overline\"><i>V</i></span>"},
        FormulaCase{"F_Ф=exp(-x)*1.5e-3", "<i>F_Ф</i> = exp(−<i>x</i>)·1.5e-3"},
        FormulaCase{"a<=b", "<i>a</i> ≤ <i>b</i>"},
        // A derivation's chain of a complex.
        FormulaCase{
            "v=s/t -> s=v*t => t=s/v",
            "<i>v</i> = <i>s</i>/<i>t</i> → <i>s</i> = <i>v</i>·<i>t</i> ⇒ <i>t</i> = <i>s</i>/<i>v</i>"},
        // What does not read as a formula keeps every character.
        FormulaCase{"v=s/(t", "<i>v</i>=<i>s</i>/(<i>t</i>"},
        FormulaCase{"2,5 <b>", "2,5 &lt;<i>b</i>&gt;"}));

TEST(TypesetFormula, ADeeplyNestedTextKeepsItsCharacters) {
    const QString deep = QString(100000, u'(') + "x" + QString(100000, u')');
    EXPECT_EQ(typesetFormula(deep), QString(100000, u'(') + "<i>x</i>" + QString(100000, u')'));
    const QString signs = QString(100000, u'-') + "x";
    EXPECT_EQ(typesetFormula(signs), signs.left(100000) + "<i>x</i>");
}

// A calculation of a complex whose formulas were solved anew.
Protocol sampleProtocol() {
    Protocol p;
    appendLine(p.InitialData, "Длина нити  l = 1,5  м");
    appendLine(p.InitialData, "Ускорение  a = 2  м/с^2");
    appendLine(p.InitialData, "g = 9.80665");
    appendLine(p.Unknowns, "Период колебаний  T в с");
    appendLine(p.Unknowns, "Площадь  S в см^2");
    appendLine(p.Formulas, "Период математического маятника  T=2*pi*sqrt(l/g)");
    appendLine(p.Formulas, "Излучение  Phi=eps_r*sigma_SB*S*pow(T,4)");
    appendLine(p.Derivation, "T=2*pi*sqrt(l/g) => l=sqr(T/(2*pi))*g");
    appendLine(p.Substitution, "T=2*3.14159265358979324*sqrt(1.5/9.80665)");
    appendLine(p.Substitution,
               "Phi=1*5.67037441918442945E-8*0.0001*pow(T,4)+" + QString(40, u'x') + "*" + QString(40, u'y'));
    appendLine(p.Answer, "Период колебаний  T = 2.45738 с");
    appendLine(p.Answer, "Площадь  S = 0.001*(x) см^2");
    return p;
}

QString withoutBlanks(const QString &text) {
    QString result;
    for (const QChar c : text)
        if (!c.isSpace()) result += c;
    return result;
}

// The lines of the text form that `text` lacks, blanks aside: a page lays
// lines out with blanks and breaks of its own.
QStringList missingLines(const QStringList &lines, const QString &text) {
    const QString all = withoutBlanks(text);
    QStringList missing;
    for (const QString &line : lines)
        if (!all.contains(withoutBlanks(line))) missing << line;
    return missing;
}

TEST(ProtocolDocument, HoldsEveryLineOfTheTextForm) {
    const QStringList lines = protocolLines(sampleProtocol());
    const auto document = protocolDocument(lines);
    EXPECT_EQ(missingLines(lines, document->toPlainText()), QStringList());
}

TEST(ProtocolDocument, SetsTheHeadingsAsHeadingsAndTheAnswerApart) {
    const QStringList lines = protocolLines(sampleProtocol());
    const auto document = protocolDocument(lines);
    QStringList headings;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0)
            headings << QString::number(b.blockFormat().headingLevel()) + " " + b.text();
    EXPECT_EQ(headings,
              QStringList({"1 Протокол решения", "2 Исходные данные:", "2 Найти:", "2 Расчётные формулы:",
                           "2 Вывод формул:", "2 Подстановка значений:", "2 Ответ:"}));

    // The answer lines, and nothing else, stand in the one framed table.
    QTextTable *answer = nullptr;
    for (QTextFrame *frame : document->rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(answer, nullptr) << "a second table";
        answer = table;
    }
    ASSERT_NE(answer, nullptr);
    EXPECT_GT(answer->format().border(), 0);
    QTextCursor cell = answer->cellAt(0, 0).firstCursorPosition();
    cell.setPosition(answer->cellAt(0, 0).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    const QString answerText = cell.selectedText();
    EXPECT_TRUE(withoutBlanks(answerText).startsWith(withoutBlanks("Период колебаний  T = 2.45738 с")))
        << answerText.toStdString();
    EXPECT_TRUE(withoutBlanks(answerText).contains("S=0.001"));
    EXPECT_FALSE(answerText.contains("Подстановка"));
}

TEST(ProtocolDocument, WritesTheFormOfEachKindOfLine) {
    const QString html = protocolHtml(protocolLines(sampleProtocol()));
    // Source, unknown and answer lines: names in italics, units upright
    // with their powers raised, the answer's value in bold.
    EXPECT_TRUE(html.contains("Ускорение&nbsp; <i>a</i> = 2&nbsp; м/с<sup>2</sup>"));
    EXPECT_TRUE(html.contains("<i>g</i> = 9.80665"));
    EXPECT_TRUE(html.contains("Площадь&nbsp; <i>S</i> в см<sup>2</sup>"));
    EXPECT_TRUE(html.contains("Период колебаний&nbsp; <i>T</i> = <b>2.45738</b> с"));
    EXPECT_TRUE(html.contains("<i>S</i> = <b>0.001·(<i>x</i>)</b> см<sup>2</sup>"));
    // The decimal comma typed by the user is kept as typed.
    EXPECT_TRUE(html.contains("Длина нити&nbsp; <i>l</i> = 1,5&nbsp; м"));
    // A formula's description above, the formula set below it, and the
    // line as written after it, since the two read differently.
    EXPECT_TRUE(
        html.contains("Период математического маятника<div "
                      "class=\"formula\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<i>T</i> = 2·π·√"));
    EXPECT_TRUE(html.contains("Период математического маятника  T=2*pi*sqrt(l/g)</p>"));
    // A line that reads the same typeset has no second form.
    EXPECT_FALSE(html.contains("g = 9.80665</p>"));
}

TEST(ProtocolDocument, AnEmptyProtocolHasItsHeadingsOnly) {
    const QStringList lines = protocolLines(Protocol{});
    const auto document = protocolDocument(lines);
    EXPECT_EQ(
        withoutBlanks(document->toPlainText()),
        withoutBlanks(
            "Протокол решения Исходные данные: Найти: Расчётные формулы: Подстановка значений: Ответ:"));
}

TEST(ProtocolDocument, APdfOfItHoldsEveryLineOfTheTextForm) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("Протокол.pdf");
    const QStringList lines = protocolLines(sampleProtocol());
    ASSERT_TRUE(writePdf(*protocolDocument(lines), pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    QProcess process;
    process.start(pdftotext, {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(missingLines(lines, text), QStringList()) << text.toStdString();
}

// The protocol window shows the document beside the text and prints it or
// saves it as PDF; the text form and its saving are as they were.
class ReportFormDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        form.setLines(lines);
    }
    QByteArray head(const QString &name, qint64 size) const {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray("<missing>");
    }

    const QStringList lines = protocolLines(sampleProtocol());
    RecordingPlatform platform;
    QTemporaryDir folder;
    TReportForm form;
};

TEST_F(ReportFormDocument, ShowsTheTextAndTheDocumentOfTheSameLines) {
    ASSERT_EQ(form.ViewTabs->count(), 2);
    EXPECT_EQ(form.ViewTabs->widget(0), form.Memo);
    EXPECT_EQ(form.ViewTabs->tabText(0), "Текст");
    EXPECT_EQ(form.ViewTabs->currentIndex(), 0);
    EXPECT_EQ(form.ViewTabs->widget(1), form.DocumentView);
    EXPECT_EQ(form.ViewTabs->tabText(1), "Документ");
    EXPECT_EQ(form.Memo->toPlainText().split('\n'), lines);
    EXPECT_EQ(form.DocumentView->document()->toPlainText(), protocolDocument(lines)->toPlainText());
    EXPECT_TRUE(form.DocumentView->isReadOnly());
    EXPECT_EQ(helpContextOf(form.DocumentView), 65);
    EXPECT_EQ(form.PrintSpeedButton->text(), "Печать...");
    EXPECT_EQ(form.PdfSpeedButton->text(), "Сохранить как PDF...");

    // New lines replace both.
    form.setLines({"Протокол решения"});
    EXPECT_EQ(form.Memo->toPlainText(), "Протокол решения");
    EXPECT_EQ(form.DocumentView->document()->toPlainText(), "Протокол решения");
}

TEST_F(ReportFormDocument, PrintsTheDocumentThroughThePrintDialog) {
    platform.printAnswers = {false, true};
    form.PrintSpeedButton->click();
    EXPECT_TRUE(platform.printed.empty());
    form.PrintSpeedButton->click();
    ASSERT_EQ(platform.printed.size(), 1u);
    EXPECT_EQ(platform.printed[0].title, "Протокол решения");
    EXPECT_EQ(platform.printed[0].text, form.DocumentView->document()->toPlainText());
    EXPECT_TRUE(platform.printAnswers.empty());
}

TEST_F(ReportFormDocument, SavesThePdfWhereTheUserSays) {
    platform.fileAnswers.push_back(folder.filePath("Решение"));
    form.PdfSpeedButton->click();
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_EQ(platform.fileDialogs[0].caption, "Сохранить протокол как PDF");
    EXPECT_EQ(platform.fileDialogs[0].filter, "Документы PDF|*.pdf");
    EXPECT_TRUE(platform.fileDialogs[0].place.endsWith("/Протокол.pdf"));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(head(folder.filePath("Решение.pdf"), 5), "%PDF-");

    // A name with the extension added that exists is asked about; No keeps it.
    platform.fileAnswers.push_back(folder.filePath("Решение"));
    platform.confirmAnswers.push_back(false);
    QFile::resize(folder.filePath("Решение.pdf"), 0);
    form.PdfSpeedButtonClick();
    EXPECT_EQ(platform.confirmations.size(), 1u);
    EXPECT_EQ(head(folder.filePath("Решение.pdf"), 5), "");

    // Cancelled: nothing is written.
    platform.fileAnswers.push_back(QString());
    form.PdfSpeedButtonClick();
    EXPECT_FALSE(QFile::exists(folder.filePath("Протокол.pdf")));
}

TEST_F(ReportFormDocument, APdfThatCannotBeWrittenSaysSo) {
    const QString name = folder.filePath("нет/Протокол.pdf");
    platform.fileAnswers.push_back(name);
    form.PdfSpeedButtonClick();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text,
              QString("Невозможно создать файл \"%1\"").arg(QDir::toNativeSeparators(name)));
}

}  // namespace
}  // namespace tessarin::testing
