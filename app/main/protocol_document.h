// The protocol of a solution typeset as a document to read, print and send:
// drawn from the very lines of the text form, so the two never disagree.
// Headings are headings, variables are set in italics, powers as
// superscripts, roots with the radical sign, and the answer stands in a
// frame.  A line whose typeset form reads differently from its text (a
// formula, a unit with a power) is followed by that text in small print, so
// that the document holds every line of the text form as written and a
// formula can be typed back into the program.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTextDocument;

namespace tessarin {

// The whole protocol in HTML, from the lines of its text form.
QString protocolHtml(const QStringList &lines);

// Fills `document` with the protocol, in the fonts it is shown and printed in.
void setProtocol(QTextDocument &document, const QStringList &lines);
// A new document of the protocol.
std::unique_ptr<QTextDocument> protocolDocument(const QStringList &lines);

// Writes `document` as a PDF file of A4 pages through a temporary file that
// replaces `fileName` only once complete; false when it cannot be written.
bool writePdf(const QTextDocument &document, const QString &fileName);

}  // namespace tessarin
