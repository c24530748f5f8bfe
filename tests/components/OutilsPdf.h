// Reading printed PDF files back with poppler's command-line tools.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

inline QString SortieOutil(const QString& Outil, const QStringList& Arguments) {
  QProcess p;
  p.start(Outil, Arguments);
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the file, pages separated by form feeds.
inline QString TextePdf(const QString& Fichier) {
  return SortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Fichier, QStringLiteral("-")});
}

// One field of pdfinfo ("Pages", "Title"...), trimmed.
inline QString InfoPdf(const QString& Fichier, const QString& Champ) {
  const QString sortie = SortieOutil(QStringLiteral("pdfinfo"), {Fichier});
  const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(Champ)),
                              QRegularExpression::MultilineOption);
  const auto m = re.match(sortie);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// A word of a page as pdftotext -bbox reads it: its text (XML entities undone) and its box in
// points from the page's top-left corner.
struct MotPdfPage {
  QString Texte;
  double X1, Y1, X2, Y2;
};

// The words of the file, page by page.
inline std::vector<std::vector<MotPdfPage>> MotsPdfParPage(const QString& Fichier) {
  const QString html = SortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Fichier, QStringLiteral("-")});
  const QRegularExpression re(QStringLiteral(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<std::vector<MotPdfPage>> pages;
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) continue;
    QString t = m.captured(5);
    t.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    pages.back().push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble()});
  }
  return pages;
}
