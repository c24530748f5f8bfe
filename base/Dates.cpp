/*
 * Converts between calendar dates, day counts and typed text, and supplies the current time.
 * Conversions in both directions count from Origine, and ChaineEnDate ends in DateVersJours once
 * its three numbers form a real date. HorlogeFixee is the only state: when set, it replaces the
 * system clock in Maintenant.
 */
#include "Dates.h"

#include <QDateTime>
#include <QLocale>

#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace {
const QDate Origine(1899, 12, 30);
TypeDate (*HorlogeFixee)() = nullptr;
}  // namespace

TypeDate Maintenant() {
  if (HorlogeFixee) return HorlogeFixee();
  const QDateTime t = QDateTime::currentDateTime();
  // Local time, the day's milliseconds being divided by 86400000: noon adds 0.5.
  return static_cast<TypeDate>(Origine.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

void FixerHorloge(TypeDate (*Horloge)()) { HorlogeFixee = Horloge; }

bool HorlogeDuSysteme() { return HorlogeFixee == nullptr; }

TypeDate DateVersJours(const QDate& Date) { return static_cast<TypeDate>(Origine.daysTo(Date)); }

QDate JoursVersDate(TypeDate Jours) {
  // Rejects NaN, infinities and huge counts before the cast to an integer, which is undefined for
  // values that do not fit.
  if (!std::isfinite(Jours) || std::fabs(Jours) > 3.0e6) return QDate();
  // Floor rather than truncation, so that a negative count stays on its own day: -0.25 is 29
  // December 1899, not the 30th.
  return Origine.addDays(static_cast<qint64>(std::floor(Jours)));
}

TypeDate ChaineEnDate(std::string_view Texte, const QString& Format) {
  QString format = Format.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : Format;

  // Order of day, month and year in the format.
  std::vector<char> ordre;
  for (QChar c : format) {
    char k = 0;
    if (c == 'd' || c == 'D') k = 'd';
    else if (c == 'M' || c == 'm') k = 'm';
    else if (c == 'y' || c == 'Y') k = 'y';
    // A run of the same letter counts once: "dd/MM/yyyy" gives d, m, y. Anything that does not
    // yield three entries falls back to that order.
    if (k && (ordre.empty() || ordre.back() != k)) ordre.push_back(k);
  }
  if (ordre.size() != 3) ordre = {'d', 'm', 'y'};

  std::vector<std::string> nombres;
  std::string courant;
  for (char c : Texte) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      courant.push_back(c);
    } else if (c == ' ' && courant.empty() && nombres.empty()) {
      continue;
    } else {
      // Any non-digit ends a number, whatever separator the format has; two in a row are refused,
      // and only leading spaces are skipped.
      if (courant.empty()) return -1;
      nombres.push_back(courant);
      courant.clear();
    }
  }
  if (!courant.empty()) nombres.push_back(courant);
  if (nombres.size() != 3) return -1;

  int jour = 0, mois = 0, annee = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string& n = nombres[static_cast<std::size_t>(i)];
    // Also keeps std::stoi within range, as it throws on a number too large for an int.
    if (n.size() > 4) return -1;
    int v = std::stoi(n);
    switch (ordre[static_cast<std::size_t>(i)]) {
      case 'd':
        if (n.size() > 2) return -1;
        jour = v;
        break;
      case 'm':
        if (n.size() > 2) return -1;
        mois = v;
        break;
      default:
        // Short years pivot at 50: 49 becomes 2049 and 50 becomes 1950. Longer ones are taken as
        // typed.
        if (n.size() <= 2) v += (v < 50 ? 2000 : 1900);
        annee = v;
    }
  }
  QDate d(annee, mois, jour);
  if (!d.isValid()) return -1;
  return DateVersJours(d);
}

bool EstBissextile(uint16_t Annee) { return (Annee % 4 == 0 && Annee % 100 != 0) || Annee % 400 == 0; }
