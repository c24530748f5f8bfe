#include "EcnNomsResultats.h"

#include "AjustementTexte.h"
#include "Writetxt.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <map>

namespace {

constexpr QChar Points(0x2026);

// A line the drawing rule leaves as it is: its advance and the rule's margin within the width.
bool Tient(const QFontMetrics& Mesure, const QString& Texte, int Largeur) {
  return Mesure.horizontalAdvance(Texte) + 2 <= Largeur;
}

// The longest cut that fits: the start, "…", then as many letters of the end.
QString CoupeMilieu(const QFontMetrics& Mesure, const QString& Texte, int Largeur) {
  for (qsizetype garde = Texte.size() - 1; garde >= 2; --garde) {
    const qsizetype fin = garde / 2;
    const QString t = Texte.left(garde - fin) + Points + Texte.right(fin);
    if (Tient(Mesure, t, Largeur)) return t;
  }
  return Texte.left(1) + Points;
}

// The cut that shows where a text differs from another: its first letter, "…", then from the
// first difference on, cut at its end.
QString CoupeDifference(const QFontMetrics& Mesure, const QString& Texte, qsizetype Difference, int Largeur) {
  const QString suite = Texte.mid(Difference);
  for (qsizetype k = suite.size(); k >= 1; --k) {
    const QString t = Texte.left(1) + Points + suite.left(k) + (k < suite.size() ? QString(Points) : QString());
    if (Tient(Mesure, t, Largeur)) return t;
  }
  return CoupeMilieu(Mesure, Texte, Largeur);
}

qsizetype PrefixeCommun(const QString& a, const QString& b) {
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

int32_t LargeurColonneNoms(const QFont& Police, const QPaintDevice* Support, const QStringList& Noms, int32_t Marge,
                           int32_t Minimum, int32_t Maximum) {
  const QFontMetrics fm = Support != nullptr ? QFontMetrics(Police, Support) : QFontMetrics(Police);
  int32_t largeur = 0;
  for (const QString& n : Noms) largeur = std::max(largeur, static_cast<int32_t>(fm.horizontalAdvance(n)) + 2 + 2 * Marge + 1);
  return std::max(Minimum, std::min(largeur, Maximum));
}

void TTextesColonne::Fixer(const QStringList& Textes) {
  FTextes = Textes;
  FTextes.removeDuplicates();
  FFormes.clear();
}

TTextesColonne::Formes TTextesColonne::Calculer(const QFont& Police, const QPaintDevice* Support, int Largeur) const {
  Formes formes;
  std::map<QString, int> vus;
  QStringList coupes;
  for (const QString& t : FTextes) {
    QFont f = Police;
    const QString ajuste = AjusterTexteLigne(f, Support, t, Largeur);
    Forme forme{t, f};
    if (ajuste != t) {
      forme.Texte = CoupeMilieu(QFontMetrics(f, Support), t, Largeur);
      coupes << t;
    }
    formes.insert(t, forme);
    ++vus[forme.Texte];
  }
  // Two cuts that read alike, or a cut that reads as a whole text: cut where they differ.
  for (const QString& t : coupes) {
    Forme& forme = formes[t];
    if (vus[forme.Texte] < 2) continue;
    qsizetype difference = 0;
    for (const QString& autre : FTextes)
      if (autre != t) difference = std::max(difference, PrefixeCommun(t, autre));
    if (difference == 0 || difference >= t.size()) continue;
    --vus[forme.Texte];
    forme.Texte = CoupeDifference(QFontMetrics(forme.Police, Support), t, difference, Largeur);
    ++vus[forme.Texte];
  }
  return formes;
}

QString TTextesColonne::Ajuste(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur) {
  const QString cle = Police.key() + u'|' + QString::number(Largeur) + u'|' +
                      QString::number(Support != nullptr ? Support->logicalDpiX() : 0);
  auto formes = FFormes.find(cle);
  if (formes == FFormes.end()) {
    // A few fonts and widths at a time; a window resized many times starts again.
    if (FFormes.size() >= 16) FFormes.clear();
    formes = FFormes.insert(cle, Calculer(Police, Support, Largeur));
  }
  const auto it = formes->constFind(Texte);
  if (it == formes->constEnd()) {
    // Not one of the column's: fitted alone.
    const QString ajuste = AjusterTexteLigne(Police, Support, Texte, Largeur);
    return ajuste == Texte ? ajuste : CoupeMilieu(QFontMetrics(Police, Support), Texte, Largeur);
  }
  Police = it->Police;
  return it->Texte;
}

void EcrireTexteColonne(QPainter& p, TTextesColonne& Colonne, const QRect& r, int32_t MargeCote, int32_t MargeHaut,
                        const QString& Texte, uint16_t Drapeaux) {
  const QFont police = p.font();
  QFont f = police;
  const QString t = Colonne.Ajuste(f, p.device(), Texte, r.width() - 2 * MargeCote);
  p.setFont(f);
  EcrireTexteCellule(p, r, MargeCote, MargeHaut, t, Drapeaux);
  p.setFont(police);
}

namespace {

class FiltreBulles : public QObject {
 public:
  FiltreBulles(TVekStringList* Liste, std::function<QString(int32_t, int32_t)> Texte)
      : QObject(Liste), FListe(Liste), FTexte(std::move(Texte)) {}

  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() != QEvent::ToolTip || Objet != FListe->viewport()) return false;
    auto* e = static_cast<QHelpEvent*>(Evenement);
    int32_t c = -1, r = -1;
    FListe->MouseToCell(e->pos().x(), e->pos().y(), c, r);
    const QString t = c >= 0 && r >= 0 && FTexte ? FTexte(c, r) : QString();
    if (t.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(e->globalPos(), t, FListe->viewport(), FListe->CellRect(c, r));
    }
    return true;
  }

 private:
  TVekStringList* FListe;
  std::function<QString(int32_t, int32_t)> FTexte;
};

}  // namespace

void BullesCellules(TVekStringList* Liste, std::function<QString(int32_t ACol, int32_t ARow)> TexteEntier) {
  if (Liste == nullptr) return;
  Liste->viewport()->installEventFilter(new FiltreBulles(Liste, std::move(TexteEntier)));
}
