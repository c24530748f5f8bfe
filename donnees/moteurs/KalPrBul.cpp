/*
 * Prints the students' report cards, one after another, from a print request. ImprimerBulletins
 * runs MoteurImpressionBulletins under the wait window; the engine lists the classes, then each
 * one's students, computes a card and draws it from top to bottom: header, student, subject table,
 * averages, comments. The drawing functions share the run's state, reached through M, and many of
 * them read the current record of the student, class or row tables. The zones must be set before
 * the blocks are drawn, and the table before the averages, which reuse its column widths.
 */
#include "KalPrBul.h"

#include "DemandeImpression.h"
#include "Kalprutl.h"

#include "AjustementTexte.h"

#include "Dates.h"
#include "EnTeteEtablissement.h"
#include "Interaction.h"
#include "KalAbsence.h"
#include "KalAffBulletin.h"
#include "KalAffInfosEleveResp.h"
#include "KalAffService.h"
#include "KalCalcul.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalResponsable.h"
#include "KalService.h"
#include "Messages.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDate>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

// Cleared at the start of each run, then counted card by card: a student with two addressees adds
// 2 to Imprimes.
BilanBulletins DernierBilanBulletins;

// Shares Reste among the rubrics whose bits are set, bit 0 for the first; a hidden one gets 0,
// which the drawing code takes as no column. With Reste 100 and Rubriques 7 the widths are 34, 33
// and 33; with 101 and 6 they are 0, 51 and 50.
std::array<int32_t, 3> LargeursRubriques(int32_t Reste, uint8_t Rubriques) {
  std::array<int32_t, 3> l{0, 0, 0};
  int n = 0;
  for (int k = 0; k < 3; ++k) n += (Rubriques >> k) & 1;
  // A page too narrow for the fixed columns leaves the rubrics no width, never a negative one.
  if (n == 0 || Reste <= 0) return l;
  // The later columns get the even share, the first shown one the remainder.
  const int32_t part = Reste / n;
  bool premiere = true;
  for (int k = 0; k < 3; ++k) {
    if (((Rubriques >> k) & 1) == 0) continue;
    l[k] = premiere ? Reste - (n - 1) * part : part;
    premiere = false;
  }
  return l;
}

// Half a cell of margin plus one cell a line, and an extra cell for two lines: with u 12, one line
// takes 18, and two lines take 42, as three do. Mesure must keep the same formula, or the layout
// and the drawing would disagree on where a page ends.
int32_t HauteurLigneTableau(int32_t u, int32_t Lignes) { return (u + 2 * u * Lignes) / 2 + (Lignes == 2 ? u : 0); }

// ---- Page metrics and zones ----

ZonesBulletin CalculerZonesBulletin(int32_t W, int32_t Hh, int32_t H) {
  // Stacks the zones downwards, each boundary built on the one before. With X0 and Y0 at 0, W
  // 2000, Hh 3000 and H 50, Y1 is first 350 and XA 1050; the cut below brings them to 300 and 900,
  // and Y5 then comes to 2550 and Y9 to 2950.
  ZonesBulletin z;
  z.H = std::max(H, 1);
  z.W = W;
  z.Hh = Hh;
  H = z.H;
  z.Y1 = z.Y0 + Hh * 3 / 20 - 2 * H;
  // Where the table's headings begin on a card's following pages. Taken before the cut below may
  // reduce Y1, so it does not follow that change.
  z.Ymid = z.Y1 / 2;
  z.XA = z.X0 + 3 * (z.Y1 - z.Y0);
  z.XB = z.X0 + 5 * (z.Y1 - z.Y0);
  z.Xmid = z.X0 + W / 2;
  z.Xright = z.Xmid + W / 2;
  // The header box never passes the middle of the page.
  if (static_cast<uint32_t>(z.Xmid - 2 * H) < static_cast<uint32_t>(z.XA)) {
    // The box stays three times as wide as it is high, so a narrower one is also flatter and the
    // zones under it move up.
    z.XA = z.Xmid - 2 * H;
    z.Y1 = z.Y0 + (z.XA - z.X0) / 3;
  }
  z.Y2 = z.Y1 + 2 * H;
  z.Y3 = z.Y2 + Hh * 2 / 20 - 2 * H;
  z.Y4 = z.Y3 + 2 * H;
  z.Y5 = z.Y4 + Hh * 13 / 20 - 2 * H;
  z.Y6 = z.Y5 + 2 * H;
  z.Y7 = z.Y6 + Hh * 2 / 20 - 2 * H;
  z.Y8 = z.Y7 + H;
  z.Y9 = z.Y8 + Hh / 20 - 2 * H;
  return z;
}

// Returns the card's layout, 1 to 4. Layout 1 keeps the zones as computed; the others halve the
// title zone and give the table fourteen twentieths of Hh rather than thirteen. The result depends
// on Y2, H and Hh, which it does not change, so the engine's trial on a copy and
// DisposerBulletin's later call give the same zones.
int DisposerZonesBulletin(ZonesBulletin& Z, bool Portrait, bool Adresse, bool RedoublantOuAbsences) {
  const int32_t H = Z.H, Hh = Z.Hh;
  int disposition = 0;
  if (Portrait && Adresse) return 1;
  if (Portrait) {
    disposition = 2;
    Z.Y3 = Z.Y2 + Hh / 20 - 2 * H;
    Z.Y4 = RedoublantOuAbsences ? Z.Y3 + H : Z.Y3 - H;
  } else {
    disposition = Adresse ? 3 : 4;
    Z.Y3 = Z.Y2 + Hh / 20 - 2 * H;
    Z.Y4 = Z.Y3 + H;
  }
  Z.Y5 = Z.Y4 + Hh * 14 / 20 - 2 * H;
  Z.Y6 = Z.Y5 + 2 * H;
  Z.Y7 = Z.Y6 + Hh * 2 / 20 - 2 * H;
  Z.Y8 = Z.Y7 + H;
  Z.Y9 = Z.Y8 + Hh / 20 - 2 * H;
  return disposition;
}

// Turns the settings' cell heights into drawing units. With a paper side above 100 the width gives
// the scale: 14 and 21 on a width of 2100 and a side of 210 give 40 and 60. Otherwise a fixed
// factor serves, and the same settings give 32 and 48.
void HauteursCelluleBulletin(int32_t MmMin, int32_t MmMax, int32_t Largeur, int32_t CotePapier, int32_t& Minimum,
                             int32_t& Maximum) {
  // The dialog's ranges: minimum 6 to 30, maximum 8 to 40, the maximum above the minimum.
  MmMin = std::clamp(MmMin, 6, 30);
  MmMax = std::clamp(MmMax, 8, 40);
  if (MmMax <= MmMin) MmMax = MmMin + 2;
  if (CotePapier > 100) {
    const double k = static_cast<double>(std::max(Largeur, 1));
    Minimum = static_cast<int32_t>(std::nearbyint(k * MmMin / 3.5 / CotePapier));
    Maximum = static_cast<int32_t>(std::nearbyint(k * MmMax / 3.5 / CotePapier));
  } else {
    Minimum = static_cast<int32_t>(std::nearbyint(MmMin / 3.5)) * 8;
    Maximum = static_cast<int32_t>(std::nearbyint(MmMax / 3.5)) * 8;
    // Rounding can merge two neighbours: 7 and 8 both come to 16, so the maximum is put at 18.
    if (Minimum == Maximum) Maximum = Minimum + 2;
  }
  Minimum = std::max(Minimum, 1);
  Maximum = std::max(Maximum, Minimum + 1);
}

// 0 nobody, 1 the first party, 2 the second, 3 both. The engine turns a 3 into two cards, printed
// as 1 and then as 2.
uint8_t EtatExemplaires(bool Premier, bool Second) { return static_cast<uint8_t>((Premier ? 1 : 0) + (Second ? 2 : 0)); }

uint8_t ExemplairesBulletin() {
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return 0;
  TypeResponsable r;
  if (!ResponsableEleve(NumeroEnregistrement(TableEleves), r)) return 0;
  return EtatExemplaires(r.Parties[0].Destinataire != 0, r.Parties[1].Destinataire != 0);
}

// ---- The subject table's layout ----

namespace {

// Twice what HauteurLigneTableau gives, so that no half unit is lost before the rows are added:
// two one-line rows with u 5 sum to 30, 15 once halved, where halving each would give 14.
int32_t Mesure(const LigneTableauBulletin& l, int32_t u) {
  const int64_t v = static_cast<int64_t>(u) + 2LL * u * l.Lignes + (l.Lignes == 2 ? 2LL * u : 0);
  return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max() / 4));
}

}  // namespace

int32_t HauteurBloc(const std::vector<LigneTableauBulletin>& Lignes, std::size_t Premiere, int32_t u,
                    std::size_t& Suivante) {
  // Measures the rows that must stay together from Premiere on; Suivante is the row after them. A
  // row outside a group stands alone. In a group the first two rows hold together and so do the
  // last two, lest a page break strand one of them: five rows split as 2, 1 and 2, four as 2 and
  // 2, three stay whole.
  Suivante = Premiere + 1;
  if (Premiere >= Lignes.size()) return 0;
  const LigneTableauBulletin& l = Lignes[Premiere];
  std::size_t fin = Premiere + 1;  // the row after the block
  if (l.Groupe) {
    // The group's rows follow each other in the order.
    std::size_t debut = Premiere, apres = Premiere + 1;
    while (debut > 0 && Lignes[debut - 1].Ordre == l.Ordre && Lignes[debut - 1].Groupe) --debut;
    while (apres < Lignes.size() && Lignes[apres].Ordre == l.Ordre && Lignes[apres].Groupe) ++apres;
    const std::size_t c = apres - debut, rang = Premiere - debut + 1;
    if (rang == 1)
      fin = std::min(apres, Premiere + (c == 3 ? 3 : 2));
    else if (rang + 1 >= c)
      fin = apres;
  }
  int64_t somme = 0;
  for (std::size_t i = Premiere; i < fin; ++i) somme += Mesure(Lignes[i], u);
  Suivante = fin;
  return static_cast<int32_t>(std::min<int64_t>(somme / 2, std::numeric_limits<int32_t>::max() / 4));
}

PlacementLignes PlacerLignes(const std::vector<LigneTableauBulletin>& Lignes, int32_t u, int32_t Disponible,
                             std::size_t Premiere) {
  // Fills one page with whole blocks, after three cells for the headings, up to the first block
  // that does not fit. With u 10, 100 available and one-line rows of 15 from row 0, four rows
  // bring the use to 90: Debord is 15, Premiere 4, Unites 18 (half cells) and Reste 10.
  PlacementLignes p;
  u = std::max(u, 1);
  int64_t utilise = 3LL * u;
  std::size_t i = Premiere;
  while (i < Lignes.size()) {
    std::size_t suivante = i + 1;
    const int32_t bloc = HauteurBloc(Lignes, i, u, suivante);
    if (utilise + bloc > Disponible) {
      // At least 1, because callers read 0 as everything fitted.
      p.Debord = std::max(bloc, 1);
      p.Premiere = i;
      p.FinDebord = suivante;
      break;
    }
    utilise += bloc;
    i = suivante;
  }
  if (p.Debord == 0) p.Premiere = p.FinDebord = Lignes.size();
  p.Unites = static_cast<int32_t>(std::nearbyint(2.0 * static_cast<double>(utilise) / u));
  p.Reste = static_cast<int32_t>(Disponible - utilise);
  return p;
}

// Finds the cell height and page breaks of a card's table. It first takes the tallest cell that
// puts the rows in the space available, adding pages while that is under CelluleMin, then walks
// the pages block by block. Sauts holds indexes into Lignes. CelluleMin is the caller's own value:
// a raise made here stays for the run's later cards.
AjustementTableau AjusterTableau(const std::vector<LigneTableauBulletin>& Lignes, const ZonesBulletin& Z,
                                 int32_t& CelluleMin, int32_t CelluleMax) {
  // T counts the table in half cells, 6 for the headings and 3 for a one-line row. Ten such rows
  // make 36, so a zone of 720 gives u = 1440 / 36 = 40.
  int64_t T = 6;
  for (const LigneTableauBulletin& l : Lignes) T += 2LL * l.Lignes + 1 + (l.Lignes == 2 ? 2 : 0);
  const int32_t suite = Z.Y9 - Z.Ymid;
  // Each added page holds at least one block: more pages than rows would never help.
  const int32_t pagesMax = static_cast<int32_t>(Lignes.size()) + 2;
  CelluleMax = std::max(CelluleMax, 1);
  for (;;) {
    AjustementTableau a;
    int64_t disponible = Z.Y5 - Z.Y4;
    int64_t u = 2 * disponible / T;
    // An estimate of the pages, as it ignores the gaps that whole blocks leave at page ends; the
    // walk below replaces it when it exceeds one.
    while (u < CelluleMin && suite > 0 && a.Pages < pagesMax) {
      ++a.Pages;
      disponible += suite;
      u = 2 * disponible / T;
    }
    a.u = static_cast<int32_t>(std::clamp<int64_t>(u, 1, CelluleMax));
    if (a.Pages == 1) return a;
    bool refaire = false;
    std::size_t i = 0;
    int32_t page = 1;
    for (;;) {
      int32_t disponiblePage = Z.Y9 - Z.Y4;
      if (page > 1) {
        disponiblePage = Z.Y9 - Z.Ymid;
        if (PlacerLignes(Lignes, a.u, Z.Y5 - Z.Ymid, i).Debord == 0) break;  // the last page
        if (PlacerLignes(Lignes, a.u, disponiblePage, i).Debord == 0) {
          // The rest fits only above the bottom blocks' zone: a larger minimum, or a page of
          // their own.
          if (CelluleMin + 1 < CelluleMax) {
            // The layout starts again with a larger minimum, which may add a page. The retries
            // end, since CelluleMin rises each time and stops short of CelluleMax.
            ++CelluleMin;
            refaire = true;
          } else {
            a.BasSepare = true;
          }
          break;
        }
      }
      const PlacementLignes p = PlacerLignes(Lignes, a.u, disponiblePage, i);
      if (p.Debord == 0) {
        // Reached on the first page alone, later ones being tested above: the table fits down to
        // Y9 but leaves the bottom blocks no room.
        a.BasSepare = true;
        break;
      }
      std::size_t prochaine = p.Premiere;
      // Tries to squeeze in the overflowing block with smaller cells. diviseur is the content in
      // cells, rounded up: with 18 half cells placed, a block of 15 and u 10, (3 + 18 + 1) / 2 =
      // 11, and a page of 100 gives 9. With CelluleMin 8 the block is taken and u becomes 9. As u
      // can only fall during the walk, the breaks already set still hold.
      const int32_t diviseur = (static_cast<int32_t>(std::nearbyint(2.0 * p.Debord / a.u)) + p.Unites + 1) / 2;
      const int32_t essai = diviseur > 0 ? disponiblePage / diviseur : 0;
      // A block alone taller than the page stays on it, so that every page takes a block.
      if (essai > CelluleMin || p.Premiere == i) {
        if (essai > CelluleMin) a.u = std::min(a.u, essai);
        prochaine = p.FinDebord;
      }
      if (prochaine >= Lignes.size()) {
        a.BasSepare = true;
        break;
      }
      a.Sauts.insert(prochaine);
      i = prochaine;
      if (++page > pagesMax) break;
    }
    if (refaire) continue;
    a.Pages = page + (a.BasSepare ? 1 : 0);
    return a;
  }
}

// ---- The run ----

namespace {

QString TexteJour(TypeDate Jour) { return JoursVersDate(Jour).toString(u"dd/MM/yyyy"_s); }

// The engine's state for one run.
struct EtatMoteur {
  ZonesBulletin Base;  // as computed at the start of the run
  ZonesBulletin Z;     // the current card's
  // The run's normal text height. Twice this is the width of the group band, wherever the band is
  // drawn or avoided.
  int32_t HauteurPoliceBase = 1;
  int32_t HauteurCommentaire = 1;
  int32_t Police37 = 1, Police43 = 1, Police48 = 1, Police60 = 1;
  int32_t DecalageTexte = 0;
  // AjusterTableau may raise CelluleMin, so a long card can change the cells of the cards after
  // it.
  int32_t CelluleMin = 1, CelluleMax = 2;
  int32_t PoliceTableau = 1;
  int32_t u = 1;
  std::array<int32_t, 10> Largeurs{};
  std::set<uint32_t> Sauts;  // rows beginning a page; 0: the bottom blocks on a page of their own
  int32_t PagesCarte = 1;
  int32_t PageCarte = 1;
  // Which addressee the next card is for. A 2 left over from a 3 means that the same student is
  // due his second card, and ExemplairesBulletin is not asked again.
  uint8_t Exemplaire = 1;
  bool Portrait = false;
  bool EnGras = false;
  // The engine's display model of the card.
  TypeAffichageBulletin* Affichage = nullptr;
  // The class's general average, the same on every card of the class within a run.
  std::map<uint32_t, std::pair<ValeurNote, QString>> MoyennesClasses;
  // The size of each class, by class record.
  std::map<uint32_t, uint32_t> Effectifs;
  // A comment fitted in its cell, by text, cell size and font: its height and its lines.
  struct CaseAjustee {
    QString Texte;
    int32_t Largeur, Hauteur, Police;
    bool Gras, Italique, Souligne;
    bool operator==(const CaseAjustee&) const = default;
  };
  struct Ajustement {
    int32_t Police = 1;
    int32_t Pas = 0;
    QStringList Lignes;
  };
  QHash<CaseAjustee, Ajustement> Ajustements;
};

// Must mix the same fields as the comparison: equal cells need equal hashes. QHash finds it by
// argument-dependent lookup, in the struct's own namespace.
size_t qHash(const EtatMoteur::CaseAjustee& c, size_t Graine = 0) {
  return qHashMulti(Graine, c.Texte, c.Largeur, c.Hauteur, c.Police, c.Gras, c.Italique, c.Souligne);
}

// Set by MoteurImpressionBulletins for the length of a run and null outside it. The drawing
// functions use it without a test, so they need a run in progress.
EtatMoteur* M = nullptr;


void Plume(int Largeur) { Imprimante.Canvas().Pen.setWidth(Largeur); }

int32_t Arrondi(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

QString TexteCivilite(uint32_t Civilite) {
  if (TableCivilites == nullptr || Civilite == 0) return QString();
  GardePosition garde(EmpilerPositionCivilites, DepilerPositionCivilites);
  AllerAEnregistrement(TableCivilites, Civilite);
  return StatutTable == StatutTrouve ? TableCivilites->Libelle.EnQString() : QString();
}

QString Joindre(const QStringList& Parties) {
  QStringList l;
  for (const QString& p : Parties)
    if (!p.isEmpty()) l << p;
  return l.join(u' ');
}

// Empty lines are removed so that the rest closes up: a party lacking just Adresse2 gets three
// lines, not four with a gap. Qt compares null and empty strings as equal, so both go.
QStringList AdresseResponsable(const TypePartieResponsable& Partie, const QString& Civilite) {
  QStringList lignes{Joindre({Civilite, Partie.Nom.EnQString(), Partie.Prenoms.EnQString()}), Partie.Adresse1.EnQString(),
                     Partie.Adresse2.EnQString(), Joindre({Partie.CodePostal.EnQString(), Partie.Ville.EnQString()})};
  lignes.removeAll(QString());
  return lignes;
}

namespace {

// Words that end at a space, a comma or a point; a word wider than the width is cut so that
// the wrapping always advances. Past Maximum lines the wrapping stops: the text does not fit.
QStringList CouperMots(const QString& Texte, int32_t Largeur, qsizetype Maximum) {
  // mot gathers characters up to and including a separator, then placer adds it to ligne or starts
  // a new line with it. The trailing space is trimmed before measuring, so it cannot push a word
  // down. The text "Bien, continue." makes three pieces: "Bien,", a space and "continue.".
  QStringList lignes;
  QString ligne, mot;
  auto placer = [&](QString m) {
    if (ligne.isEmpty()) {
      while (m.startsWith(u' ')) m.remove(0, 1);
      if (m.isEmpty()) return;
    }
    if (LargeurTexte((ligne + m).trimmed()) <= Largeur) {
      ligne += m;
      return;
    }
    if (!ligne.trimmed().isEmpty()) lignes << ligne.trimmed();
    ligne.clear();
    while (m.startsWith(u' ')) m.remove(0, 1);
    while (!m.isEmpty() && LargeurTexte(m.trimmed()) > Largeur) {
      // At least one character is written each time, even if it is wider than Largeur, so the word
      // shortens and the loop ends.
      qsizetype n = std::max<qsizetype>(m.size() - 1, 1);
      while (n > 1 && LargeurTexte(m.left(n)) > Largeur) --n;
      lignes << m.left(n);
      m.remove(0, n);
    }
    ligne = m;
  };
  for (QChar c : Texte) {
    if (c == u'\r' || c == u'\n') c = u' ';
    mot += c;
    if (c == u' ' || c == u',' || c == u'.') {
      placer(mot);
      mot.clear();
      if (lignes.size() > Maximum) return lignes;
    }
  }
  if (!mot.isEmpty()) placer(mot);
  if (!ligne.trimmed().isEmpty()) lignes << ligne.trimmed();
  return lignes;
}

// The same, a text cut once for a font and a width: cards repeat their labels and comments.
QStringList Couper(const QString& Texte, int32_t Largeur, qsizetype Maximum = std::numeric_limits<qsizetype>::max()) {
  // Maximum belongs to the key because a cutting stopped early gives an incomplete list, wrong for
  // a caller with more room.
  if (const QStringList* lignes = LignesMemorisees(Texte, Largeur, Maximum)) return *lignes;
  QStringList lignes = CouperMots(Texte, Largeur, Maximum);
  MemoriserLignes(Texte, Largeur, Maximum, lignes);
  return lignes;
}

// The font height, line step and lines of the text word-wrapped between Gauche and Droite from
// Haut, the font reduced until it fits above Bas; the font is put back.
EtatMoteur::Ajustement AjusterTexte(int32_t Gauche, int32_t Haut, int32_t Droite, const QString& Texte, int32_t Bas) {
  const int32_t memoire = HauteurPoliceImprimante();
  QStringList lignes;
  int32_t hauteurLignes = 0;
  // Whether the text fits at height f (its lines kept when it does); a height that does not
  // stops at the first line too many.
  const auto tient = [&](int32_t f) {
    AppliquerHauteurPolice(f);
    const int32_t h = HauteurTexte(u"A"_s);
    const qsizetype place =
        h > 0 ? static_cast<qsizetype>(std::max<int64_t>((int64_t{Bas} - Haut) / h, 0)) : std::numeric_limits<qsizetype>::max();
    QStringList l = Couper(Texte, std::max(Droite - Gauche - f / 6, 1), place);
    if (Haut + static_cast<int64_t>(l.size()) * h > Bas) return false;
    lignes = std::move(l);
    hauteurLignes = f;
    return true;
  };
  // The greatest height from the current one down to the legible floor that fits, the floor
  // when none does: a text fits the better the smaller its font, so the heights are halved
  // rather than lowered one by one.
  const int32_t plancher = HauteurPlancherImprimante();
  int32_t f = std::max(memoire, plancher);
  if (f > plancher && !tient(f)) {
    int32_t bas = plancher, haut = f - 1;
    while (bas < haut) {
      // Rounded up so that bas = milieu moves on. From a floor of 10 with 20 refused, the heights
      // tried could be 15 (fits), 17 (too tall) and 16 (fits), and 16 is kept.
      const int32_t milieu = bas + (haut - bas + 1) / 2;
      if (tient(milieu))
        bas = milieu;
      else
        haut = milieu - 1;
    }
    f = bas;
  }
  AppliquerHauteurPolice(f);
  // Needed when f is the floor, which is not tried: the lines are cut without a limit on their
  // number, and EcrireTexteAjuste leaves out those below Bas.
  if (hauteurLignes != f) lignes = Couper(Texte, std::max(Droite - Gauche - f / 6, 1));
  EtatMoteur::Ajustement a{f, HauteurTexte(u"A"_s), std::move(lignes)};
  AppliquerHauteurPolice(memoire);
  return a;
}

// Writes the text so fitted; at the floor the lines below Bas are left out, the last one
// written ending with "…".
void EcrireTexteAjuste(int32_t Gauche, int32_t Haut, int32_t Droite, const QString& Texte, int32_t Bas) {
  if (Texte.trimmed().isEmpty()) return;
  const int32_t memoire = HauteurPoliceImprimante();
  const QFont& police = Imprimante.Canvas().Font;
  // The same comment in a cell of the same size comes out the same on every card.
  const EtatMoteur::CaseAjustee cle{Texte, Droite - Gauche, Bas - Haut, memoire, police.bold(), police.italic(), police.underline()};
  auto it = M->Ajustements.constFind(cle);
  if (it == M->Ajustements.cend()) it = M->Ajustements.insert(cle, AjusterTexte(Gauche, Haut, Droite, Texte, Bas));
  const EtatMoteur::Ajustement& a = *it;
  if (a.Police != memoire) AppliquerHauteurPolice(a.Police);
  int32_t y = Haut;
  for (qsizetype i = 0; i < a.Lignes.size(); ++i) {
    QString l = a.Lignes[i];
    // More lines follow, but the next would pass Bas. With Haut 0, a step of 10 and Bas 25, the
    // second of three lines is the last written.
    const bool derniere = i + 1 < a.Lignes.size() && y + 2 * a.Pas > Bas;
    if (derniere) {
      while (!l.isEmpty() && LargeurTexte(l + QChar(0x2026)) > Droite - Gauche) l.chop(1);
      l += QChar(0x2026);
    }
    ImprimerTexte(Gauche, y, l);
    y += a.Pas;
    if (derniere) break;
  }
  if (a.Police != memoire) AppliquerHauteurPolice(memoire);
}

// ---- Page blocks ----

bool EnTeteAutorise() { return ProfesseurCourant == 0 || DroitsConsultation.ImpressionBulletins != 0; }

// A logged-in teacher without the right to print report cards gets no header box; its space stays
// empty, as the zones do not change. Pen and font are put back to 1 and z.H at the end.
void DessinerEnTeteBulletin() {
  if (!EnTeteAutorise()) return;
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  Plume(5);
  PolicePage(2 * z.H);
  if (a.EnTeteDesParametres != 0)
    DessinerEnTeteEtablissement(VekCanvasDestination, RectangleImprime(z.X0, z.Y0, z.XA, z.Y1), true);
  else
    ImprimerTexte(z.X0 + z.H, z.Y0 + z.H, a.NomEnTete.EnQString());
  DessinerCadre(z.X0, z.Y0, z.XA, z.Y1);
  PolicePage(z.H);
  Plume(1);
}

// The student's block from x, its lines within Droite.
void DessinerIdentiteEleve(int32_t x, int32_t Droite) {
  // Each line moves y down only if it is printed, so a birth date or repeated year left out leaves
  // no gap.
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  const QString nom = TableEleves->Nom.EnQString();
  PolicePage(M->Police37, true);
  // A long name is made smaller, then cut in its middle, never printed past the block.
  ImprimerTexteTronque(Droite - x - 2 * z.H, x + z.H, z.Y0 + z.H, NomPrenomsEleveCourant(), CoupeNom);
  int32_t y = z.Y0 + z.H + HauteurTexte(nom);
  PolicePage(M->Police60);
  const bool fille = TableEleves->Sexe == 1;
  QString date;
  if (a.AfficherNaissance != 0 && TableEleves->DateNaissance > 0) date = TexteJour(TableEleves->DateNaissance);
  // No birth date known: no line that waits for one.
  const int32_t largeur = Droite - x - 2 * z.H;
  if (!date.isEmpty()) {
    ImprimerTexteTronque(largeur, x + z.H, y, (fille ? u"Née le "_s : u"Né le "_s) + date);
    y += HauteurTexte(date);
  }
  if (a.AfficherRedoublant != 0 && TableEleves->Annees[1].Redoublant != 0) {
    ImprimerTexteTronque(largeur, x + z.H, y, Traduire("KalPrBulRedoublant", u"Redoublant"_s) + (fille ? u"e"_s : QString()));
    y += HauteurTexte(nom);
  }
  if (a.AfficherAbsences != 0) {
    // Half-days over the selected period, rounded: 0.4 reads as none, 1.4 as one half-day in the
    // singular.
    const int32_t n = Arrondi(DureeAbsencesEleve(DebutPeriodeSelectionnee(), FinPeriodeSelectionnee()));
    const QString debut = Traduire("KalPrBulAbsence", u"Absence : "_s);
    const QString t = n == 0 ? debut + u"Aucune"_s
                             : debut + QString::number(n) + (n == 1 ? u" demi-journée"_s : u" demi-journées"_s);
    ImprimerTexteTronque(largeur, x + z.H, y, t);
    PolicePage(M->Police60);
  }
  PolicePage(z.H);
}

// Etat says whose address to write: 0 nobody, 2 the second party, otherwise the first. With 0 the
// empty frame is still drawn; an addressee who yields no line gets no frame.
void DessinerAdresse(int32_t Gauche, int32_t Haut, int32_t Droite, uint8_t Etat, int32_t Bas) {
  const int32_t H = M->Z.H;
  QStringList lignes;
  TypeResponsable r;
  if (Etat != 0 && ResponsableEleve(NumeroEnregistrement(TableEleves), r)) {
    const int premier = Etat == 2 ? 1 : 0;
    const TypePartieResponsable& p = r.Parties[premier];
    QString civilite = TexteCivilite(p.Civilite);
    if (premier == 0) {
      const TypePartieResponsable& s = r.Parties[1];
      const QString seconde = TexteCivilite(s.Civilite);
      // The same name, first address line and postal code in both parties count as one household,
      // and the titles are joined: "M." and "Mme" give "M. et Mme". A first title already reading
      // so is left alone.
      if (p.Nom.EnQString() == s.Nom.EnQString() && p.Adresse1.EnQString() == s.Adresse1.EnQString() &&
          p.CodePostal.EnQString() == s.CodePostal.EnQString() && !civilite.isEmpty() && civilite != u"M. et Mme"_s &&
          !seconde.isEmpty())
        civilite = civilite + u" et "_s + seconde;
    }
    lignes = AdresseResponsable(p, civilite);
  }
  const int32_t h = H > 5 ? H - 5 : H;
  // Not below the legible floor; the reduced size stays for the next cards of the run.
  for (;;) {
    PolicePage(M->Police43);
    const int64_t bas = Haut + h + static_cast<int64_t>(lignes.size()) * HauteurTexte(u"A"_s);
    if (bas <= Bas || M->Police43 <= HauteurPlancherImprimante()) break;
    --M->Police43;
  }
  int32_t y = Haut + h;
  const int32_t pas = HauteurTexte(u"A"_s);
  for (const QString& l : lignes) {
    if (y + pas > Bas) break;  // at height 1 what does not fit is left out
    ImprimerTexteTronque(Droite - Gauche - 2 * h, Gauche + h, y, l);
    y += pas;
  }
  if (!lignes.isEmpty() || Etat == 0) {
    Plume(5);
    DessinerCadre(Gauche, Haut, Droite, Bas);
    Plume(1);
  }
  PolicePage(H);
}

QString TexteProfesseurPrincipal() {
  const TypeAffichageBulletin& a = *M->Affichage;
  if (a.AfficherProfesseurPrincipal == 0 || a.ProfesseurPrincipal == 0 || TableProfesseurs == nullptr) return QString();
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, static_cast<uint32_t>(a.ProfesseurPrincipal));
  if (StatutTable != StatutTrouve) return QString();
  const TypeProfesseur p = *TableProfesseurs;
  return u"Professeur principal: "_s +
         Joindre({TexteCivilite(p.Civilite), p.Prenom.EnQString(), p.Nom.EnQString()});
}

QString TexteConseil() {
  const TypeAffichageBulletin& a = *M->Affichage;
  if (a.AfficherDateConseil == 0 || a.DateConseil == 0) return QString();
  return Traduire("KalPrUtlConseil", u"Conseil de classe du "_s) + TexteJour(a.DateConseil);
}

QString TexteBulletin() {
  QString periode;
  TextePeriodeImprimee(periode, false);
  return Traduire("KalPrBulBulletin", u"BULLETIN"_s) + periode;
}

QString TexteAnnee() {
  QString annee;
  TexteAnneeScolaire(annee);
  return Traduire("KalPrUtlAnnee", u"Année "_s) + annee;
}

// Counted once per class and kept for the run. The count works on the current class record, and
// the guards bring both tables back, as the student being printed must stay current.
uint32_t EffectifClasse() {
  const uint32_t classe = TableEleves->Annees[1].Classe;
  if (classe == 0 || TableClasses == nullptr) return 0;
  if (const auto it = M->Effectifs.find(classe); it != M->Effectifs.end()) return it->second;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableClasses, classe);
  const uint32_t n = StatutTable == StatutTrouve ? NombreElevesDeLaClasse() : 0;
  M->Effectifs.emplace(classe, n);
  return n;
}

// The class name and, beside it, the size of the class; the height of the name line.
int32_t DessinerNomClasse(int32_t y) {
  const ZonesBulletin& z = M->Z;
  QString classe;
  NomClasseEleve(classe);
  PolicePage(M->Police37, true);
  ImprimerTexte(z.X0 + z.H, y, classe);
  const int32_t l = LargeurTexte(classe), h = HauteurTexte(classe);
  if (M->Affichage->AfficherEffectif != 0 && !classe.isEmpty()) {
    const QString effectif = u"("_s + QString::number(EffectifClasse()) + u" élèves)"_s;
    PolicePage(M->Police60);
    ImprimerTexte(z.X0 + l + 2 * M->Police37 + z.H, y + (h - HauteurTexte(effectif)) / 2, effectif);
  }
  return h;
}

void DessinerTitreBulletin() {
  const ZonesBulletin& z = M->Z;
  // The offsets are fractions of the title zone's height, Y3 - Y2, so the block follows the layout
  // chosen by DisposerZonesBulletin.
  const int32_t y0 = z.Y1 + (z.Y3 - z.Y2) / 5;
  const int32_t h = DessinerNomClasse(y0);
  PolicePage(M->Police37, true);
  const QString titre = TexteBulletin();
  ImprimerTexte(z.X0 + (z.W - LargeurTexte(titre)) / 2, y0, titre);
  PolicePage(M->Police60);
  int32_t y = y0 + h;
  for (const QString& t : {TexteProfesseurPrincipal(), TexteConseil()}) {
    if (t.isEmpty()) continue;
    ImprimerTexte(z.X0 + z.H, y, t);
    y += HauteurTexte(t);
  }
  PolicePage(M->Police48);
  const QString annee = TexteAnnee();
  const int32_t x = z.W - LargeurTexte(annee);
  ImprimerTexte(x, z.Y1 + (z.Y3 - z.Y2) / 3, annee);
  if (M->Affichage->AfficherDate != 0) {
    PolicePage(M->Police60);
    ImprimerTexte(x, z.Y1 + 2 * (z.Y3 - z.Y2) / 3 + z.H, TexteJour(Maintenant()));
  }
  PolicePage(z.H);
}

// For the portrait card with an address box on its right: class, teacher, title, year and dates go
// down one column in the left half.
void DessinerTitreBulletinPortrait() {
  const ZonesBulletin& z = M->Z;
  int32_t y = z.Y1 + (z.Y3 - z.Y2) / 6;
  // Left of the address box, which begins at the middle.
  const int32_t largeur = z.Xmid - z.X0 - 2 * z.H;
  y += DessinerNomClasse(y);
  PolicePage(M->Police60);
  if (const QString t = TexteProfesseurPrincipal(); !t.isEmpty()) {
    ImprimerTexteTronque(largeur, z.X0 + z.H, y, t);
    y += HauteurTexte(t);
  }
  PolicePage(M->Police37, true);
  const QString titre = TexteBulletin();
  ImprimerTexteTronque(largeur, z.X0 + z.H, y, titre);
  y += HauteurTexte(titre);
  PolicePage(M->Police48);
  ImprimerTexteTronque(largeur, z.X0 + z.H, y, TexteAnnee());
  y += HauteurTexte(titre);
  PolicePage(M->Police60);
  if (M->Affichage->AfficherDate != 0) {
    ImprimerTexte(z.X0 + z.H, y, TexteJour(Maintenant()));
    y += HauteurTexte(titre);
  }
  if (const QString t = TexteConseil(); !t.isEmpty()) ImprimerTexteTronque(largeur, z.X0 + z.H, y, t);
  PolicePage(z.H);
}

// Sets the card's final zones, then draws the blocks that suit the layout. DisposerZonesBulletin
// has to come first, as the blocks read their boundaries from M->Z.
void DisposerBulletin(uint8_t Etat) {
  ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  const bool adresse = a.ImprimerAdresseResponsable != 0;
  const int disposition =
      DisposerZonesBulletin(z, M->Portrait, adresse, a.AfficherRedoublant != 0 || a.AfficherAbsences != 0);
  switch (disposition) {
    case 1:
      DessinerIdentiteEleve(z.Xmid, z.Xright);
      DessinerTitreBulletinPortrait();
      DessinerAdresse(z.Xmid, z.Y1, z.Xright, Etat, z.Y3);
      break;
    case 2:
      DessinerIdentiteEleve(z.Xmid, z.Xright);
      DessinerTitreBulletin();
      break;
    case 3:
      DessinerIdentiteEleve(z.XA + z.H, z.X0 + z.W * 2 / 3);
      DessinerAdresse(z.X0 + z.W * 2 / 3, z.Y0, z.Xright, Etat, z.Y1);
      DessinerTitreBulletin();
      break;
    default:
      DessinerIdentiteEleve(z.Xmid, z.Xright);
      DessinerTitreBulletin();
      break;
  }
}

void DessinerEnTeteSuite(int32_t Haut, int32_t Gauche, int32_t Page, int32_t Pages) {
  const ZonesBulletin& z = M->Z;
  QString classe;
  NomClasseEleve(classe);
  const QString titre = TexteBulletin() + u"  "_s + Traduire("KalPrBulAnnee", u"Année "_s) + [] {
    QString a;
    TexteAnneeScolaire(a);
    return a;
  }();
  // Both lines above the table's header, which begins at Ymid: the fonts lowered, not below
  // the floor, until they fit there.
  int32_t police48 = M->Police48, police60 = M->Police60;
  const int32_t plancher = HauteurPlancherImprimante();
  for (;;) {
    PolicePage(police48, true);
    const int32_t h48 = HauteurTexte(titre);
    PolicePage(std::min(police60, police48));
    const int32_t h60 = HauteurTexte(titre);
    // The sum is half a line of lead, the name's line and the taller font for the second line. At
    // the floor the loop stops whether or not they fit.
    if (Haut + h48 / 2 + 1 + h48 + std::max(h48, h60) <= z.Ymid || police48 <= plancher) break;
    --police48;
  }
  police60 = std::max(std::min(police60, police48), plancher);
  PolicePage(police48);
  const int32_t l = LargeurTexte(titre);
  PolicePage(police48, true);
  const QString ligne = NomPrenomsEleveCourant();
  const int32_t h = HauteurTexte(ligne);
  const int32_t x = Gauche + 4;
  const int32_t y = Haut + h / 2 + 1 + h + std::max(h, HauteurTexte(titre)) <= z.Ymid ? Haut + h / 2 + 1 : Haut;
  // The name keeps the title's room on its right, and at least half the line.
  const int32_t place = std::max(z.W / 2, z.W - l - z.H - x);
  ImprimerTexteTronque(place, x, y, ligne, CoupeNom);
  const int32_t fin = x + std::min(LargeurTexte(ligne), place);
  PolicePage(police48);
  ImprimerTexteTronque(z.W - x, x, y + h, classe);
  // The title ends at the right edge, in what the name leaves of the line.
  ImprimerTexteTronqueADroite(z.W - fin - z.H, z.W, y, titre);
  PolicePage(police60);
  const QString page = Traduire("KalPrBulPage", u"Page "_s) + QString::number(Page) + u'/' + QString::number(Pages);
  ImprimerTexte(z.W - LargeurTexte(page), y + h, page);
  PolicePage(z.H);
}

// ---- The subject table ----

enum Colonne { CMatiere, CCoef, CNb, CEleve, CClasse, CSup, CInf, CR1, CR2, CR3 };
// Drawn from left to right in this order.
constexpr Colonne OrdreColonnes[] = {CMatiere, CCoef, CNb, CEleve, CClasse, CInf, CSup, CR1, CR2, CR3};

// Adds up the widths of the columns drawn before c; a hidden one has width 0. The order comes from
// OrdreColonnes, not from the enum, in which CSup stands before CInf.
int32_t GaucheColonne(Colonne c, int32_t x0) {
  int32_t x = x0;
  for (Colonne k : OrdreColonnes) {
    if (k == c) return x;
    x += M->Largeurs[k];
  }
  return x;
}

bool UnGroupe() {
  const TypeAffichageBulletin& a = *M->Affichage;
  GardePosition garde(a.LignesBulletin, PileTable(a.LignesBulletin));
  for (PremierEnregistrement(a.LignesBulletin, 1); StatutTable > 0; EnregistrementSuivant(a.LignesBulletin, 1))
    if (a.LignesBulletin->PositionSurMatiere != 0) return true;
  return false;
}

// The widths are measured in the table's font, so PoliceTableau must be set first. A figures'
// column is the width of "55,55" plus a third: 90 gives 120, and the student's average gets a
// third more, 160.
void CalculerLargeursColonnes() {
  const uint16_t c = M->Affichage->ColonnesBulletin;
  PolicePage(M->PoliceTableau, true);
  const int32_t a = LargeurTexte(u"55,55"_s) * 12 / 9;
  auto& l = M->Largeurs;
  l.fill(0);
  if (c & ColonneCoefficient) l[CCoef] = a;
  if (c & ColonneNombreDevoirs) l[CNb] = a;
  if (c & ColonneMoyenneEleve) l[CEleve] = a * 4 / 3;
  if (c & ColonneMoyenneClasse) l[CClasse] = a;
  if (c & ColonneMoyenneInf) l[CInf] = a;
  if (c & ColonneMoyenneSup) l[CSup] = a;
  // Room for 21 capital letters, or 24 when a row belongs to a group, whose band takes part of the
  // column.
  l[CMatiere] = LargeurTexte(QString(UnGroupe() ? 24 : 21, u'E'));
  int32_t fixe = 0;
  for (int k = 0; k < 7; ++k) fixe += l[k];
  // Bits 7 to 9 of the column choices stand for the three rubrics, which share what the other
  // seven columns leave. If nothing is left they get 0 and are not drawn.
  const auto r = LargeursRubriques(M->Z.W - fixe, static_cast<uint8_t>((c >> 7) & 7));
  l[CR1] = r[0];
  l[CR2] = r[1];
  l[CR3] = r[2];
  PolicePage(M->Z.H);
}

void TexteCentre(int32_t Gauche, int32_t Largeur, int32_t y, const QString& t) {
  ImprimerTexte(Gauche + (Largeur - LargeurTexte(t)) / 2, y, t);
}

// Draws the frame, the headings and each column's line down to Bas, so the rows add no vertical
// lines. The headings take 3 * d: cells of 36 set z.H to 30 and d to 36, which agrees with the
// three cells PlacerLignes keeps for them.
void DessinerEnTeteTableau(int32_t Haut, int32_t Bas) {
  const ZonesBulletin& z = M->Z;
  Plume(5);
  DessinerCadre(z.X0, Haut, z.Xright, Bas);
  Plume(3);
  PolicePage(M->PoliceTableau, true);
  const int32_t d = Arrondi(z.H * 6.0 / 5.0);
  const int32_t o = M->DecalageTexte;
  const auto& l = M->Largeurs;
  auto colonne = [&](Colonne c, int32_t haut) {
    const int32_t x = GaucheColonne(c, z.X0);
    DessinerCadre(x, haut, x + l[c], Haut + 3 * d);
    AllerA(x, Haut + 3 * d);
    TracerVers(x, Bas);
    return x;
  };
  if (l[CMatiere] > 0)
    TexteCentre(colonne(CMatiere, Haut), l[CMatiere], Haut + d + o, Traduire("KalPrBulDiscipline", u"Discipline"_s));
  if (l[CCoef] > 0) TexteCentre(colonne(CCoef, Haut), l[CCoef], Haut + d + o, Traduire("KalPrBulCoef", u"Coef."_s));
  if (l[CNb] > 0) {
    const int32_t x = colonne(CNb, Haut);
    TexteCentre(x, l[CNb], Haut + d / 2, Traduire("KalPrBulNb", u"Nb."_s));
    TexteCentre(x, l[CNb], Haut + 3 * d / 2, Traduire("KalPrBulDevoir", u"Dev."_s));
  }
  const int32_t xm = GaucheColonne(CEleve, z.X0);
  const int32_t lm = l[CEleve] + l[CClasse] + l[CInf] + l[CSup];
  DessinerCadre(xm, Haut, xm + lm, Haut + 3 * d / 2);
  TexteCentre(xm, lm, Haut + d / 3, Traduire("KalPrBulMoyenne", u"Moyenne"_s));
  const QString classe = Traduire("KalPrBulClasse", u"Classe"_s);
  const std::pair<Colonne, QString> moyennes[] = {
      {CEleve, Traduire("KalPrBulEleve", u"Elève"_s)},
      {CClasse, LargeurTexte(classe) > l[CClasse] ? Traduire("KalPrBulCla.", u"Cla."_s) : classe},
      {CInf, Traduire("KalPrBulMoin", u"-"_s)},
      {CSup, Traduire("KalPrBulMPlus", u"+"_s)}};
  for (const auto& [c, t] : moyennes)
    if (l[c] > 0) TexteCentre(colonne(c, Haut + 3 * d / 2), l[c], Haut + 11 * d / 6, t);
  for (int k = 0; k < 3; ++k) {
    const Colonne c = static_cast<Colonne>(CR1 + k);
    if (l[c] <= 0) continue;
    const int32_t x = colonne(c, Haut);
    const QString libelle = LibelleRubriqueProfesseur(k + 1);
    if (LargeurTexte(libelle) < l[c]) {
      TexteCentre(x, l[c], Haut + d + o, libelle);
      continue;
    }
    const QStringList lignes = Couper(libelle, l[c]);
    for (int i = 0; i < std::min<int>(3, static_cast<int>(lignes.size())); ++i) {
      QString t = lignes[i];
      while (LargeurTexte(t) > l[c] && t.size() > 1) t.chop(1);
      TexteCentre(x, l[c], Haut + d / 2 + i * d, t);
    }
  }
  Plume(1);
  PolicePage(z.H);
}

struct LigneImprimee {
  QString Matiere, Professeur, SousMatiere, SousProfesseur;
  QString Nombres[6];  // coefficient, number of grades, student, class, highest, lowest
  bool Numerique = false;
};

// n is 0 for the service itself and from 1 up for its sub-services. The order of the six texts
// must match the colonnes array in DessinerRangee.
void Nombres(int32_t n, LigneImprimee& l) {
  TexteCoeffBulletin(n, l.Nombres[0]);
  TexteNbDevoirsBulletin(n, l.Nombres[1]);
  TexteMoyenneEleveBulletin(n, l.Nombres[2]);
  TexteMoyenneClasseBulletin(n, l.Nombres[3]);
  TexteMoyenneSupBulletin(n, l.Nombres[4]);
  TexteMoyenneInfBulletin(n, l.Nombres[5]);
  l.Numerique = true;
}

// Lists the text lines of the current row, the subject first. With teachers shown and two
// sub-services that have their own, it gives 6 lines: subject, teacher, then sub-subject and
// teacher twice. Without ProfesseursDifferents it gives 4.
std::vector<LigneImprimee> LignesImpressionBulletin() {
  const TypeLigneBulletin r = *M->Affichage->LignesBulletin;
  std::vector<LigneImprimee> v;
  LigneImprimee premiere;
  TexteMatiereBulletin(premiere.Matiere);
  Nombres(0, premiere);
  v.push_back(premiere);
  const bool enseignants = r.AfficherEnseignants != 0;
  if (enseignants) {
    LigneImprimee l;
    TexteProfesseurBulletin(0, l.Professeur);
    v.push_back(l);
  }
  const int32_t sous = r.AfficherSousServices != 0 ? r.NombreSousLignes : 0;
  for (int32_t s = 1; s <= sous; ++s) {
    LigneImprimee l;
    TexteSousMatiereBulletin(s, l.SousMatiere);
    Nombres(s, l);
    v.push_back(l);
    if (enseignants && r.ProfesseursDifferents != 0) {
      LigneImprimee p;
      TexteProfesseurBulletin(s, p.SousProfesseur);
      v.push_back(p);
    }
  }
  return v;
}

// The layout, the drawing and the step down the page all take a row's line count from here. At
// least 1, so that each row has a height.
int32_t LignesDeLaLigne(const TypeLigneBulletin& r) { return std::max(r.LignesMatieres + r.LignesProfesseurs, 1); }

QString AppreciationRubrique(int k) {
  const TypeLigneBulletin& r = *M->Affichage->LignesBulletin;
  QString t = AppreciationBulletin(static_cast<uint32_t>(r.Service), static_cast<uint32_t>(k));
  t.replace(u'\r', u' ').replace(u'\n', u' ');
  const int32_t n = M->Affichage->NombreRubriquesProfesseursAffichees;
  // The more rubrics share the width, the less text each keeps: 210 characters with two, 180 with
  // three. A single one is not cut here.
  if (n == 2) t = t.left(210);
  if (n == 3) t = t.left(180);
  return t;
}

// Draws one row from Haut: names, figures, then the comments over the full height. The line step
// is d, or 3 * d / 2 for two lines. With d and u at 36, a lead of 18 plus two lines of 54 makes
// 126, the height HauteurLigneTableau gives.
void DessinerRangee(int32_t Haut, int32_t d) {
  const ZonesBulletin& z = M->Z;
  const TypeLigneBulletin r = *M->Affichage->LignesBulletin;
  const std::vector<LigneImprimee> lignes = LignesImpressionBulletin();
  const int32_t L = LignesDeLaLigne(r);
  const int32_t pas = L == 2 ? 3 * d / 2 : d;
  const int32_t p = 2 * (z.H / 4);
  const int32_t x0 = z.X0 + z.H / 4;
  const int32_t decalageGroupe = r.PositionSurMatiere != 0 ? 2 * M->HauteurPoliceBase : 0;
  const auto& l = M->Largeurs;
  int32_t y = Haut + d / 2;
  QString zero;
  ValeurEnTexte(0, false, zero);
  for (std::size_t i = 0; i < lignes.size() && i < static_cast<std::size_t>(L); ++i) {
    const LigneImprimee& li = lignes[i];
    const bool nul = li.Numerique && li.Nombres[0] == zero;
    if (!li.Matiere.isEmpty()) {
      PolicePage(M->PoliceTableau, true, nul);
      ImprimerTexteTronque(l[CMatiere] - decalageGroupe - p, x0 + decalageGroupe, y, li.Matiere);
    }
    if (!li.Professeur.isEmpty()) {
      PolicePage(M->PoliceTableau);
      ImprimerTexteTronque(l[CMatiere] - decalageGroupe - p, x0 + decalageGroupe, y, li.Professeur);
    }
    for (const QString* droite : {&li.SousMatiere, &li.SousProfesseur}) {
      if (droite->isEmpty()) continue;
      PolicePage(M->PoliceTableau, false, droite == &li.SousMatiere && nul);
      ImprimerTexteTronqueADroite(l[CMatiere] - decalageGroupe - p, z.X0 + l[CMatiere] - p, y, *droite);
    }
    // The first line's figures are those of the whole subject and can be switched off; those of
    // the sub-services are printed regardless.
    if (li.Numerique && (i > 0 || r.AfficherMoyenneDiscipline != 0)) {
      constexpr Colonne colonnes[6] = {CCoef, CNb, CEleve, CClasse, CSup, CInf};
      for (int k = 0; k < 6; ++k) {
        const Colonne c = colonnes[k];
        if (l[c] <= 0 || li.Nombres[k].isEmpty()) continue;
        QString t = li.Nombres[k];
        if (c == CEleve && nul) t = u'(' + t + u')';
        PolicePage(M->PoliceTableau, c == CEleve && i == 0 && M->EnGras);
        // Clear of the column's lines: the padding shrinks before the figure does.
        const int32_t jeu = std::clamp((l[c] - LargeurTexte(t)) / 2, 1, std::max(p, 1));
        // In a column of 120 with p 14, a figure 80 wide keeps 14 on each side; one 100 wide keeps
        // 10 and still fits.
        ImprimerTexteTronqueADroite(l[c] - 2 * jeu, GaucheColonne(c, z.X0) + l[c] - jeu, y, t);
      }
    }
    y += pas;
  }
  // The teachers' comments, on the row's whole height.
  const int32_t yPremiere = Haut + d / 2;
  for (int k = 0; k < 3; ++k) {
    const Colonne c = static_cast<Colonne>(CR1 + k);
    if (l[c] <= 0) continue;
    const QString t = AppreciationRubrique(k + 1);
    if (t.isEmpty()) continue;
    PolicePage(M->HauteurCommentaire);
    const int32_t x = GaucheColonne(c, z.X0);
    EcrireTexteAjuste(x + z.H / 4, yPremiere, x + l[c] - z.H / 4, t, yPremiere + (L - 1) * pas + pas);
  }
  PolicePage(z.H);
}

// Called once the foot of the group's rows is known. The text runs upwards: in a band from 100 to
// 400, a label 200 long starts at 350 and ends at 150, centred. One too long starts near the foot
// instead.
void FermerBande(int32_t Haut, int32_t Bas, const QString& Libelle) {
  const ZonesBulletin& z = M->Z;
  const int32_t b = 2 * M->HauteurPoliceBase;
  Plume(3);
  DessinerCadre(z.X0, Haut, z.X0 + b, Bas);
  Plume(1);
  PolicePage(M->HauteurPoliceBase);
  const int32_t hauteur = HauteurTexte(Libelle), longueur = LargeurTexte(Libelle);
  const int32_t x = hauteur < b ? z.X0 + (b - hauteur) / 2 : z.X0 + M->HauteurPoliceBase / 3;
  const int32_t y = longueur < Bas - Haut ? Bas - (Bas - Haut - longueur) / 2 : Bas - M->HauteurPoliceBase / 3;
  QRect r = RectangleImprime(z.X0, Haut, z.X0 + b, Bas);
  const QRect ecrit = RectangleImprime(x, y, x, y);
  // The baseline runs upwards from (x + ascent, y).
  VekCanvasDestination.DessinerTexte(r, ecrit.left() + QFontMetrics(Imprimante.Canvas().Font).ascent(), ecrit.top(), 90,
                                     0, Libelle);
  PolicePage(z.H);
}

// PageCarte moves on here, before DessinerEnTeteSuite prints it and basDePage compares it with the
// last page.
void FinirPage() {
  TerminerPageImpression(0);
  ImprimerMarqueProduit();
  ++M->PageCarte;
}

void DessinerLignesTableau() {
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  const int32_t d = Arrondi(z.H * 6.0 / 5.0);
  const bool seule = M->PagesCarte == 1;
  // The frame stops at Y5 on the last page, above the bottom blocks, and at Y9 on the others. A 0
  // in Sauts gives those blocks a page of their own, so the rows' pages all go down to Y9.
  auto basDePage = [&] { return M->PageCarte == M->PagesCarte && !M->Sauts.contains(0) ? z.Y5 : z.Y9; };
  DessinerEnTeteTableau(z.Y4, seule ? z.Y5 : z.Y9);
  int32_t y = z.Y4 + 3 * d;
  // The record numbers are gathered first because the drawing may move the row table; each step
  // goes back to its row by number.
  std::vector<uint32_t> lignes;
  for (PremierEnregistrement(a.LignesBulletin, 1); StatutTable > 0; EnregistrementSuivant(a.LignesBulletin, 1))
    lignes.push_back(NumeroEnregistrement(a.LignesBulletin));
  int32_t groupe = 0, hautBande = 0;
  bool bande = false;
  QString libelle;
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    AllerAEnregistrement(a.LignesBulletin, lignes[i]);
    const TypeLigneBulletin r = *a.LignesBulletin;
    const bool saut = M->Sauts.contains(lignes[i]);
    // A band is one rectangle on one page, so it ends at a page break as well as at a change of
    // group. After a break inside a group, the code below opens a new one, label included.
    if (bande && (saut || r.PositionSurMatiere != groupe)) {
      FermerBande(hautBande, y, libelle);
      bande = false;
      AllerAEnregistrement(a.LignesBulletin, lignes[i]);
    }
    if (saut) {
      FinirPage();
      DessinerEnTeteSuite(0, z.X0, M->PageCarte, M->PagesCarte);
      DessinerEnTeteTableau(z.Ymid, basDePage());
      // The headings' height again, 3 times 6/5 of z.H: 108 with z.H 30.
      y = z.Ymid + z.H * 18 / 5;
      AllerAEnregistrement(a.LignesBulletin, lignes[i]);
    }
    if (!bande && r.PositionSurMatiere != 0) {
      bande = true;
      hautBande = y;
      groupe = r.PositionSurMatiere;
      TexteSurMatiereBulletin(libelle);
    }
    groupe = r.PositionSurMatiere;
    DessinerRangee(y, d);
    AllerAEnregistrement(a.LignesBulletin, lignes[i]);
    y += HauteurLigneTableau(M->u, LignesDeLaLigne(r));
    Plume(1);
    DessinerLigne(r.PositionSurMatiere != 0 ? z.X0 + 2 * M->HauteurPoliceBase : z.X0, z.Xright, y);
  }
  if (bande) FermerBande(hautBande, y, libelle);
  // The bottom blocks' own page gets the headings and an empty frame down to Y5, so that the
  // averages still stand under their columns.
  if (M->Sauts.contains(0)) {
    FinirPage();
    DessinerEnTeteSuite(0, z.X0, M->PageCarte, M->PagesCarte);
    DessinerEnTeteTableau(z.Ymid, z.Y5);
  }
}

// The rows of the card for the layout, in the first index's order; their record numbers too.
std::vector<LigneTableauBulletin> LignesPourAjuster(std::vector<uint32_t>& Numeros) {
  const TypeAffichageBulletin& a = *M->Affichage;
  std::vector<LigneTableauBulletin> v;
  for (PremierEnregistrement(a.LignesBulletin, 1); StatutTable > 0; EnregistrementSuivant(a.LignesBulletin, 1)) {
    const TypeLigneBulletin& r = *a.LignesBulletin;
    v.push_back({LignesDeLaLigne(r), r.Ordre, r.SousOrdre, r.PositionSurMatiere != 0});
    Numeros.push_back(NumeroEnregistrement(a.LignesBulletin));
  }
  return v;
}

// The largest number of sub-services and attached services of the student's services.
int32_t SousServicesMax() {
  const TypeAffichageBulletin& a = *M->Affichage;
  int32_t n = 0;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  std::vector<uint32_t> services;
  for (PremierEnregistrement(a.LignesBulletin, 1); StatutTable > 0; EnregistrementSuivant(a.LignesBulletin, 1))
    services.push_back(static_cast<uint32_t>(a.LignesBulletin->Service));
  for (uint32_t s : services) {
    AllerAEnregistrement(TableServices, s);
    if (StatutTable != StatutTrouve) continue;
    n = std::max<int32_t>(n, static_cast<int32_t>(NombreSousServices() + NombreServicesRattaches()));
  }
  return n;
}

// False when the table cannot be laid out.
bool DessinerTableau() {
  // Lays the table out, stores the result in the run's state and draws it. The breaks come back as
  // indexes and are kept as record numbers. z.H is left at the table's height; the engine changes
  // it before the bottom blocks.
  ZonesBulletin& z = M->Z;
  std::vector<uint32_t> numeros;
  const std::vector<LigneTableauBulletin> lignes = LignesPourAjuster(numeros);
  if (lignes.empty()) return false;
  const AjustementTableau a = AjusterTableau(lignes, z, M->CelluleMin, M->CelluleMax);
  M->u = a.u;
  M->PagesCarte = a.Pages;
  M->PageCarte = 1;
  M->Sauts.clear();
  for (std::size_t s : a.Sauts)
    if (s < numeros.size()) M->Sauts.insert(numeros[s]);
  if (a.BasSepare) M->Sauts.insert(0);
  const int32_t ancienne = z.H;
  const int32_t nouvelle = std::max(Arrondi(a.u * 5.0 / 6.0), 1);
  M->PoliceTableau = ancienne;
  if (nouvelle < ancienne) {
    // The font keeps its starting height unless the reduction, times the number of sub-services,
    // passes a limit that falls as that number grows. From 40 to 30 with 2 sub-services, 20 does
    // not pass 22; with 3, 30 passes 15 and the font becomes 30.
    const int32_t n = SousServicesMax();
    if (n > 0 && static_cast<int64_t>(ancienne - nouvelle) * n > Arrondi(nouvelle * 3.0 / 2.0 / n))
      M->PoliceTableau = nouvelle;
  }
  z.H = nouvelle;
  CalculerLargeursColonnes();
  DessinerLignesTableau();
  return true;
}

// ---- Bottom blocks ----

void DessinerMoyenneGenerale(int32_t y) {
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  PremierEnregistrement(a.LignesBulletin, 1);
  if (StatutTable <= 0 || a.LignesBulletin->AfficherMoyenneGenerale == 0) return;
  const int32_t p = z.H - z.H % 2;
  const int32_t x0 = z.H / 2;
  const auto& l = M->Largeurs;
  PolicePage(z.H, true);
  const QString texte = Traduire("KalPrBulMoyenneGenerale", u"Moyenne Générale :"_s);
  ImprimerTexte(x0 + l[CMatiere] - p - LargeurTexte(texte), y, texte);
  QString eleve, classe;
  TexteMoyenneGeneraleEleveBulletin(eleve);
  // The class table's current record is the key, so it must stand on the class being printed;
  // ElevesAImprimer puts it there.
  const uint32_t numeroClasse = TableClasses != nullptr ? NumeroEnregistrement(TableClasses) : 0;
  const auto connue = M->MoyennesClasses.find(numeroClasse);
  if (numeroClasse != 0 && connue != M->MoyennesClasses.end()) {
    // The value goes back into the display model with the text, so the model holds the average
    // either way.
    M->Affichage->MoyenneGeneraleClasse = connue->second.first;
    classe = connue->second.second;
  } else {
    TexteMoyenneGeneraleClasseBulletin(classe);
    if (numeroClasse != 0) M->MoyennesClasses[numeroClasse] = {M->Affichage->MoyenneGeneraleClasse, classe};
  }
  ImprimerTexte(GaucheColonne(CEleve, x0) + l[CEleve] - p - LargeurTexte(eleve), y, eleve);
  PolicePage(z.H);
  ImprimerTexte(GaucheColonne(CClasse, x0) + l[CClasse] - p - LargeurTexte(classe), y, classe);
}

// Rubrique counts from 1. The lines of the first matching row are read until one comes back empty,
// then joined, as the callers cut the text to their own widths.
QString TexteConseilRubrique(int32_t Rubrique) {
  const TypeAffichageBulletin& a = *M->Affichage;
  if (a.AppreciationsGeneralesBulletin == nullptr) return QString();
  for (PremierEnregistrement(a.AppreciationsGeneralesBulletin, 1); StatutTable > 0;
       EnregistrementSuivant(a.AppreciationsGeneralesBulletin, 1)) {
    if (a.AppreciationsGeneralesBulletin->Rubrique != Rubrique) continue;
    QStringList parties;
    for (int i = 1;; ++i) {
      QString t;
      TexteLigneAppreciationGeneraleBulletin(i, t);
      if (t.isEmpty()) break;
      parties << t;
    }
    return parties.join(u' ');
  }
  return QString();
}

void DessinerAppreciationsConseil() {
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  bool montree[3];
  for (int k = 0; k < 3; ++k) montree[k] = a.RubriquesConseil[k].Affichee == 1;
  if (!montree[0] && !montree[1] && !montree[2]) return;
  const int32_t c = M->HauteurCommentaire;
  const int32_t aa = c / 4;
  const int32_t droite = M->Portrait ? z.XA : z.XB;
  Plume(5);
  int32_t ligne = 0;
  for (int k = 0; k < 3; ++k) {
    if (!montree[k]) continue;
    PolicePage(c, true);
    const QString libelle = a.RubriquesConseil[k].Libelle.EnQString();
    const int32_t y = z.Y6 + ligne * c;
    ImprimerTexte(z.X0 + aa, y, libelle);
    const int32_t fin = z.X0 + aa + LargeurTexte(libelle) + 2 * aa;
    if (fin < droite) DessinerLigne(fin, droite, y + HauteurTexte(libelle) / 2);
    ++ligne;
    const QString texte = TexteConseilRubrique(k + 1);
    PolicePage(c);
    if (!texte.isEmpty()) {
      const QStringList lignes = Couper(texte, std::max(droite - z.X0 - c, 1));
      for (const QString& l : lignes) {
        ImprimerTexte(z.X0 + c, z.Y6 + ligne * c, l);
        ++ligne;
      }
    } else if (k < 2) {
      // Room to write by hand.
      ligne += 2;
      for (int j = 0; j < 3; ++j)
        if (j != k && !montree[j]) ++ligne;
    }
  }
  Plume(1);
  PolicePage(z.H);
}

// Prints rubrics four to six in a framed box on the right half and returns the lines used, from
// which DessinerSignataire finds the foot of the box. With none shown it returns 0 and draws no
// frame.
int32_t DessinerOrientation() {
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  std::vector<int> rubriques;
  for (int k = 3; k < 6; ++k)
    if (a.RubriquesConseil[k].Affichee == 1) rubriques.push_back(k);
  if (rubriques.empty()) return 0;
  const int32_t c = M->HauteurCommentaire;
  const int32_t aa = c / 4;
  const int32_t largeur = z.Xright - z.Xmid;
  int32_t ligne = 0;
  for (std::size_t n = 0; n < rubriques.size(); ++n) {
    const int k = rubriques[n];
    const int32_t y = z.Y6 + ligne * c + aa * static_cast<int32_t>(n + 1);
    PolicePage(c, true);
    const QString libelle = a.RubriquesConseil[k].Libelle.EnQString();
    ImprimerTexte(z.Xmid + aa, y, libelle);
    const int32_t lib = LargeurTexte(libelle);
    const QString texte = TexteConseilRubrique(k + 1);
    PolicePage(c);
    if (texte.isEmpty()) {
      ligne += 2;
      continue;
    }
    const int32_t x = z.Xmid + aa + lib + c;
    const int32_t place = std::max(largeur - lib - c - aa, 1);
    if (LargeurTexte(texte) < place) {
      ImprimerTexte(x, y, texte);
      ligne += 1;
    } else {
      // The text begins beside its label, in a narrower place. Just the first line of this cutting
      // is used; the rest is cut again for the wider lines below.
      QStringList premiere = Couper(texte, place);
      ImprimerTexte(x, y, premiere.value(0));
      QString reste = texte.mid(premiere.value(0).size()).trimmed();
      int32_t yy = y;
      for (const QString& l : Couper(reste, std::max(largeur - 2 * c, 1))) {
        yy += HauteurTexte(l);
        ImprimerTexte(z.Xmid + c, yy, l);
        ++ligne;
      }
      ligne += 1;
    }
  }
  Plume(5);
  DessinerCadre(z.Xmid, z.Y6, z.Xright, z.Y6 + (ligne + 1) * c);
  Plume(1);
  PolicePage(z.H);
  return ligne;
}

// Writes the signatory's title under the box, whose foot is Y6 + (Lignes + 1) * c. With Y6 2650, 4
// lines of 30, 50 between Y8 and Y9 and a text 34 high, y is 2808; a text too high for that space
// goes to 2830.
void DessinerSignataire(int32_t Lignes) {
  const ZonesBulletin& z = M->Z;
  const TypeAffichageBulletin& a = *M->Affichage;
  if (a.AfficherSignataire == 0) return;
  const int32_t c = M->HauteurCommentaire;
  PolicePage(c, true);
  const QString t = a.FonctionSignataire.EnQString();
  const int32_t h = HauteurTexte(t);
  const int32_t y = h < z.Y9 - z.Y8 ? z.Y6 + (Lignes + 1) * c + (z.Y9 - z.Y8 - h) / 2 : z.Y6 + (Lignes + 2) * c;
  ImprimerTexte(z.Xmid + c / 4, y, t);
  PolicePage(z.H);
}

// ---- Classes, students, copies ----

std::vector<uint32_t> ParPosition(void* Table, uint32_t Index, const std::set<uint32_t>& Numeros) {
  // The set of pairs sorts the records by their place in the index, the record number settling
  // equal places. A number not found is dropped. The table is left moved, so callers guard it or
  // place it again.
  std::set<std::pair<uint32_t, uint32_t>> tri;
  for (uint32_t n : Numeros) {
    AllerAEnregistrement(Table, n);
    if (StatutTable == StatutTrouve) tri.emplace(PositionDansIndex(Table, Index), n);
  }
  std::vector<uint32_t> v;
  for (const auto& [p, n] : tri) v.push_back(n);
  return v;
}

// The classes to print, as record numbers in the order of the classes' third index.
std::vector<uint32_t> ClassesAImprimer(const TDemandeImpression& Demande) {
  // Three ways to the classes: the whole table for everything, or for an extraction asked from
  // another list; the selected classes when the class list is shown; otherwise the classes of the
  // selected students. The set removes repeats, and the main teacher limit applies whichever way
  // was taken.
  std::set<uint32_t> classes;
  if (TableClasses == nullptr) return {};
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  const bool listeClasses = Demande.Liste == 3;
  if (Demande.Choix == ChoixTout || (Demande.Choix == ChoixExtraction && !listeClasses)) {
    PremierEnregistrement(TableClasses, 2);
    if (StatutTable > 0) EnregistrementSuivant(TableClasses, 2);  // the reserved class
    for (; StatutTable > 0; EnregistrementSuivant(TableClasses, 2))
      if (Demande.Choix == ChoixTout || TableClasses->Extraite != 0) classes.insert(NumeroEnregistrement(TableClasses));
  } else if (listeClasses) {
    const TypeTableauIndices& s = Demande.Selection(3);
    for (uint32_t i = 1; i <= s.Nombre; ++i) classes.insert(s[i]);
  } else if (TableEleves != nullptr) {
    // From the students list: the classes of the selected students.
    const TypeTableauIndices& s = Demande.Selection(5);
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(TableEleves, s[i]);
      if (StatutTable == StatutTrouve && TableEleves->Annees[1].Classe != 0) classes.insert(TableEleves->Annees[1].Classe);
    }
  }
  std::erase_if(classes, [&Demande](uint32_t c) { return !ClasseImprimable(Demande, c); });
  return ParPosition(TableClasses, 3, classes);
}

// Walk callback: false goes on.
bool AjouterEleve(void* Donnees) {
  static_cast<std::set<uint32_t>*>(Donnees)->insert(NumeroEnregistrement(TableEleves));
  return false;
}

// Leaves TableClasses on the class, outside any guard, because the walk through its students and
// the general average read it there. A selection keeps the selected students who were in the class
// on the period's first day; the other choices take today's students.
std::vector<uint32_t> ElevesAImprimer(const TDemandeImpression& Demande, uint32_t Classe) {
  std::set<uint32_t> eleves;
  if (TableEleves == nullptr) return {};
  AllerAEnregistrement(TableClasses, Classe);
  if (StatutTable != StatutTrouve) return {};
  {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    if (Demande.Choix == ChoixSelection) {
      const TypeDate debut = DebutPeriodeSelectionnee();
      const TypeTableauIndices& s = Demande.Selection(5);
      for (uint32_t i = 1; i <= s.Nombre; ++i) {
        AllerAEnregistrement(TableEleves, s[i]);
        if (StatutTable == StatutTrouve && EleveDansClasseALaDate(Classe, debut)) eleves.insert(s[i]);
      }
    } else {
      const TypeDate jour = AujourdhuiAppartenances();
      ParcourirElevesDeLaClasse(AjouterEleve, &eleves, jour, jour);
    }
  }
  return ParPosition(TableEleves, 3, eleves);
}

// Takes the run's measurements from the settings. The orientation must be set beforehand, as page
// and paper sizes are read here; the base zones come last, once the text height is known.
void InitialiserPageBulletin() {
  const TypeParametresImpressionBulletins& p = ParametresImpressionBulletins;
  const uint8_t v = std::min<uint8_t>(VarianteBulletins, 3);
  // Values the dialog cannot produce are brought back to its ranges.
  const auto marge = [](int32_t m) { return std::clamp(m, 0, 10); };
  const int32_t taille = std::clamp(p.TailleStandard[v], 5, 10);
  PreparerPage(marge(p.MargeGauche[v]), marge(p.MargeHaut[v]), marge(p.MargeDroite[v]), marge(p.MargeBas[v]), taille,
               p.NomDuFont[v].EnQString(), p.PiedDePage[v].EnQString());
  AppliquerNomPolice(p.NomDuFont[v].EnQString());
  const int32_t H = std::max(TaillePolice, 1);
  M->HauteurPoliceBase = H;
  M->HauteurCommentaire = std::max(H * std::clamp(p.TailleCommentaires[v], 5, 10) / taille, 1);
  const int32_t largeur = Imprimante.PageWidth(), hauteur = Imprimante.PageHeight();
  // The headings' fonts are fractions of the page's shorter side: 2220 gives 60, 51, 46 and 37.
  const int32_t m = std::min(largeur, hauteur);
  M->Police37 = std::max(m / 37, 1);
  M->Police43 = std::max(m / 43, 1);
  M->Police48 = std::max(m / 48, 1);
  M->Police60 = std::max(m / 60, 1);
  M->DecalageTexte = H * 6 / 50;
  M->Portrait = p.Portrait[v] == 1;
  M->EnGras = p.OptionsServices[12] != 0;
  int32_t papierL = 0, papierH = 0;
  QString nom;
  Imprimante.InfosPapier(papierL, papierH, nom);
  // 0 when the paper's size is not known, which sends HauteursCelluleBulletin to its fixed factor.
  const int32_t cote = papierL > 100 && papierH > 100 ? (M->Portrait ? papierL : papierH) : 0;
  HauteursCelluleBulletin(p.HauteurCelluleMin[v], p.HauteurCelluleMax[v], largeur, cote, M->CelluleMin, M->CelluleMax);
  // The rows' font (five sixths of a cell) and the comments' never below the legible floor: a
  // long table takes more pages rather.
  const int32_t plancher = HauteurPlancherImprimante();
  // Six fifths of the floor, rounded up: a floor of 8 gives cells of 10, whose five sixths round
  // back to 8.
  M->CelluleMin = std::max(M->CelluleMin, (6 * plancher + 4) / 5);
  M->CelluleMax = std::max(M->CelluleMax, M->CelluleMin + 1);
  M->HauteurCommentaire = std::max(M->HauteurCommentaire, plancher);
  M->Base = CalculerZonesBulletin(LargeurUtile, HauteurUtile, H);
}

}  // namespace

QString NomPrenomsEleveCourant() {
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return u" "_s;
  return NomPrenomsEleve();
}

// Runs one print of the request. For each card it makes the student current, decides the
// addressee, resets zones and font, computes the card, checks the room, then draws. An
// interruption is looked for before each class and each card, so a card once begun is finished.
void MoteurImpressionBulletins(const TDemandeImpression& Demande) {
  EtatMoteur etat;
  M = &etat;
  struct Fin {
    ~Fin() { M = nullptr; }
  } finEtat;
  // The display model points at the engine's own record until the end, however the run ends.
  TypeAffichageBulletin affichage;
  TypeListeServices services;
  GardeAffichageBulletin gardeAffichage(&affichage);
  etat.Affichage = &affichage;
  affichage.ModeleDImpression = true;
  GardeListeServices gardeServices(&services);
  // Declared after the two guards, hence destroyed before them: the display is emptied while the
  // engine's records are still in place.
  struct Vider {
    ~Vider() { ViderAffichageBulletin(); }
  } vider;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  DernierBilanBulletins = BilanBulletins{};
  QStringList ignores;

  const std::vector<uint32_t> classes = ClassesAImprimer(Demande);
  OrienterImprimante(ParametresImpressionBulletins.Portrait[std::min<uint8_t>(VarianteBulletins, 3)]);
  CommencerImpression();
  {
    // Closes the print job on every way out of the block, an exception included, and before the
    // message below.
    struct FinTravail {
      ~FinTravail() { TerminerImpression(1); }
    } finTravail;
    InitialiserPageBulletin();
    ImprimerMarqueProduit();
    bool premiere = true;
    for (uint32_t classe : classes) {
      TraiterMessagesEnAttente();
      if (!ImpressionAPoursuivre()) break;
      const std::vector<uint32_t> eleves = ElevesAImprimer(Demande, classe);
      // No step in the for: a student with two addressees keeps the same i for his second card.
      for (std::size_t i = 0; i < eleves.size();) {
        TraiterMessagesEnAttente();
        if (!ImpressionAPoursuivre()) break;
        AllerAEnregistrement(TableEleves, eleves[i]);
        if (StatutTable != StatutTrouve) {
          ++i;
          continue;
        }
        if (etat.Exemplaire != 2) etat.Exemplaire = ExemplairesBulletin();
        const uint8_t exemplaire = etat.Exemplaire;
        // Every card starts again from the run's base height.
        etat.Z = etat.Base;
        AppliquerHauteurPolice(etat.HauteurPoliceBase);
        CalculerBulletinEleve(1);
        // The drawing reads the current student, so the table is put back on him after the
        // computing.
        AllerAEnregistrement(TableEleves, eleves[i]);
        PremierEnregistrement(affichage.LignesBulletin, 1);
        const bool aLignes = StatutTable > 0;
        // A trial on a copy, before a page is begun, so that a skipped card leaves no blank one.
        // The table's zone must hold 5 of the tallest cells: 300 with CelluleMax 60.
        ZonesBulletin essai = etat.Z;
        DisposerZonesBulletin(essai, etat.Portrait, affichage.ImprimerAdresseResponsable != 0,
                              affichage.AfficherRedoublant != 0 || affichage.AfficherAbsences != 0);
        if (!aLignes || essai.Y5 - essai.Y4 < 5 * etat.CelluleMax) {
          // Skipped, named at the end; the run goes on.
          ignores << NomPrenomsEleveCourant();
          ++DernierBilanBulletins.Ignores;
          etat.Exemplaire = 1;
          ++i;
          continue;
        }
        // The page is closed before the next card rather than after each one, so the last card is
        // not followed by a new page.
        if (!premiere) {
          TerminerPageImpression(0);
          ImprimerMarqueProduit();
        }
        premiere = false;
        DessinerEnTeteBulletin();
        DisposerBulletin(exemplaire == 3 ? 1 : exemplaire);
        DessinerTableau();
        AllerAEnregistrement(TableEleves, eleves[i]);
        // DessinerTableau left the height at its rows' value; the averages are written in the
        // table's font.
        etat.Z.H = etat.PoliceTableau;
        DessinerMoyenneGenerale(etat.Z.Y5 + etat.Z.H / 2);
        DessinerAppreciationsConseil();
        DessinerSignataire(DessinerOrientation());
        ++DernierBilanBulletins.Imprimes;
        if (etat.Exemplaire == 3) {
          etat.Exemplaire = 2;
        } else {
          etat.Exemplaire = 1;
          ++i;
        }
      }
    }
    DernierePageImprimee();
    MontrerDernierApercu();
  }
  if (!ignores.isEmpty())
    AfficherMessage(true,
                    Traduire("KalPrBulIgnores", u"%1 bulletin(s) imprimé(s), %2 non imprimé(s) faute de place ou de ligne : %3"_s)
                        .arg(DernierBilanBulletins.Imprimes)
                        .arg(DernierBilanBulletins.Ignores)
                        .arg(ignores.join(u", "_s)),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
}

// Demande is held by reference, so it must live until PatienterImpression returns. The wait text
// depends on whether the pages go to the printer.
void ImprimerBulletins(const TDemandeImpression& Demande) {
  const QString texte = VekCanvasDestination.SurImprimante()
                            ? Traduire("KalPrResImpressionEnCours", u"Impression en cours ..."_s)
                            : Traduire("KalPrResVeuillezTraitementEnCours", u"Traitement en cours ..."_s);
  PatienterImpression(texte, [&Demande] { MoteurImpressionBulletins(Demande); }, Demande.Copies);
}

// Cuts at the width AjusterTexte uses, the cell less a sixth of the font height: 500 at height 60
// gives 490. The font in force is kept, and no run need be in progress.
QStringList LignesTexteAjuste(const QString& Texte, int32_t Gauche, int32_t Droite) {
  return Couper(Texte, std::max(Droite - Gauche - HauteurPoliceImprimante() / 6, 1));
}
