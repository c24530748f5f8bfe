// Reading printed PDF files back with poppler's command-line tools.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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
