/*
 * Prints grade grids, one service after another: page heading, slanted column titles, a row per
 * student and a closing row of averages. ImprimerListeNotes runs MoteurListeNotes under the wait
 * window; that engine prepares the printer, finds the services asked for and computes a grid for
 * each, which MoteurNotes lays out and draws. CalculerGeometrieListeNotes serves it twice: first
 * to learn how many assignments a page holds, then for each band of columns. They share the
 * printer's current font, the current grid context and the tables' current records, hence the many
 * guards and font resets. The page must be prepared before texts are measured, and a grid must
 * stay current until its last band is drawn.
 */
#include "KalPrNot.h"

#include "AjustementTexte.h"
#include "DemandeImpression.h"
#include "Kalprutl.h"

#include "KalAffNote.h"
#include "KalAffService.h"
#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"
#include "Messages.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

namespace {

enum : uint8_t { ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

// A file may hold any minimum: beyond this, columns would be too thin to mean anything.
constexpr int32_t MinimumColonnesMaximal = 100;

// The grade grid of the engine, current while it lives; the screen's is put back after.
struct GrilleImprimee {
  ContexteGrilleNotes Contexte;
  // Declared after Contexte, so it receives the address of a finished object and is destroyed
  // before it.
  GardeContexteGrille Garde{&Contexte};
  GrilleImprimee() = default;
  // The body runs before the members are destroyed, so the grid is emptied while Contexte is still
  // the current one.
  ~GrilleImprimee() { ViderGrilleNotes(); }
  // Garde holds the address of this object's own Contexte; a copy would point into the original.
  GrilleImprimee(const GrilleImprimee&) = delete;
  GrilleImprimee& operator=(const GrilleImprimee&) = delete;
};

// One instance serves the whole request: the page number and Imprime carry over from service to
// service, while the geometry, titles and band bounds are replaced for each band.
struct MoteurNotes {
  uint8_t v = 0;
  uint8_t Liste = 0;
  // u is the standard font height, W and H the usable page size, and r the step between rows, 6u /
  // 5: a u of 20 gives rows 24 apart.
  int32_t u = 0, W = 0, H = 0, r = 0;
  // Font height of the grades alone; CalculerGeometrieListeNotes lowers it from u when the columns
  // would not fit.
  int32_t g = 0;
  GeometrieListeNotes G;
  uint32_t A = 0;      // the assignment columns of the band printed
  uint32_t Debut = 0;  // the grid's assignment columns before it
  // The student names: a name wider than its column is cut where it stays apart from the others.
  TTextesColonne Noms;
  int32_t Page = 0;
  bool Couleur = false;
  // Jamais leaves the rows without background; the other two alternate, each naming the colour of
  // the next row.
  enum { Jamais, Colore, Blanc } Fond = Jamais;
  QString Periode, Service;
  QStringList Titres;
  int32_t ColonneTri = 0;
  // Set once a service has been printed: the next one then ends the page first, and a preview
  // without any is closed.
  bool Imprime = false;

  const TypeParametresImpressionNotes& R() const { return ParametresImpressionNotes; }

  int32_t Pas(int32_t Colonne) const { return Colonne == 1 ? G.p1 : G.p; }

  // Paints the background of the row at y and switches the colour for the next. The rectangle is r
  // high and starts u / 5 above the text, so successive rows touch: with u 20 and r 24, a row at
  // 504 fills 500 to 524 and the next starts at 524.
  void Bande(int32_t x1, int32_t y) {
    if (Fond == Jamais) return;
    const QColor c = Fond == Colore ? (Couleur ? QColor(Qt::yellow) : QColor(208, 255, 255)) : QColor(Qt::white);
    Fond = Fond == Colore ? Blanc : Colore;
    Imprimante.Canvas().Brush = QBrush(c);
    VekCanvasDestination.FillRect(RectangleImprime(x1, y - u / 5, G.E, y + r - u / 5));
    Imprimante.Canvas().Brush = QBrush(Qt::white);
  }

  void EnTete() {
    ++Page;
    PolicePage(2 * u / 3, false);
    const QString a = NomEtablissement.EnQString();
    const QString b = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                      Traduire("KalPrNotPage", u"Page :"_s) + u' ' + QString::number(Page);
    ImprimerLigneEnTete(0, W, 0, a, b);
    // One height serves the three texts below and only goes down: a title shrunk to fit W also
    // limits the period and the service. These two share the line at 4u, each kept under half of W
    // so that they cannot meet.
    int32_t ht = 2 * u;
    PolicePage(ht, false);
    const QString titre = R().TitreDePage[v].EnQString();
    while (LargeurTexte(titre) > W && ht > 1) PolicePage(--ht, false);
    ImprimerTexte((W - LargeurTexte(titre)) / 2, 2 * u, titre);
    while (LargeurTexte(Periode) >= W / 2 && ht > 1) PolicePage(--ht, false);
    ImprimerTexte(0, 4 * u, Periode);
    while (LargeurTexte(Service) >= W / 2 && ht > 1) PolicePage(--ht, false);
    ImprimerTexte(W - LargeurTexte(Service), 4 * u, Service);
  }

  // Draws the slanted cells above Y0 and the column lines below it. Columns past the end of
  // Titres, such as the empty ones after the last assignment, get their outline without text.
  void TitresColonnes() {
    int32_t x = 0;
    for (int32_t i = 1; i <= G.n; ++i) {
      const int32_t p = Pas(i);
      PolicePage(u, true);
      const QString t = i <= Titres.size() ? Titres[i - 1] : QString();
      DessinerParallelogramme(G.d, x, G.Y0, p, G.h);
      if (!t.isEmpty()) {
        // The text is limited twice: its height to half the column step, then its length to that
        // of the slanted cell.
        if (HauteurTexte(t) > p / 2) AppliquerHauteurPolice(std::max(p / 2, 1));
        ReduirePoliceALargeur(t, G.h);
        DessinerTexteIncline(x, G.Y0, p, G.h, p / 3, 45, t);
      }
      AllerA(x, G.Y0);
      TracerVers(x, H);
      x += p;
    }
    PolicePage(u, false);
  }

  void PreparerPageService() {
    PolicePage(u, false);
    EnTete();
    TitresColonnes();
  }

  // The grade texts of the current row in column order (net and raw averages, then the band's
  // assignments), or of the class-average row.
  QStringList Valeurs(bool Classe) const {
    QStringList t{Classe ? TexteMoyenneNetteClasse() : TexteMoyenneNetteEleve(),
                  Classe ? TexteMoyenneBruteClasse() : TexteMoyenneBruteEleve()};
    // Debut shifts the band onto the grid's columns, numbered from 1: Debut 9 and A 9 read
    // assignments 10 to 18. The student texts come from the current row, so the caller must have
    // moved to it.
    for (uint32_t c = Debut + 1; c <= Debut + A; ++c) t << (Classe ? TexteMoyenneDevoir(c) : TexteNoteGrille(c));
    return t;
  }

  // The grades of a row on one line each, right-aligned u div 2 + 2 before their cells' ends.
  void Notes(int32_t y, const QStringList& Textes) {
    // The grades use their own height g, so the font is set back to u before returning.
    PolicePage(g, false);
    int32_t x = G.p1;
    for (const QString& t : Textes) {
      ImprimerTexte(x + G.p - LargeurTexte(t) - u / 2 - 2, y, t);
      x += G.p;
    }
    PolicePage(u, false);
  }

  void LigneEleve(int32_t y) {
    Bande(u / 2, y);
    PolicePage(u, false);
    {
      // Lives only for this one print call, so the cutting rule of the names does not reach the
      // grades printed next.
      const TColonneDeNoms colonne(&Noms, nullptr);
      ImprimerTexteTronque(G.p1 - 2 * (u / 2), u / 2, y, TexteNomEleveGrille(), CoupeNom);
    }
    Notes(y, Valeurs(false));
  }

  void LigneMoyennes(int32_t y) {
    const int32_t marge = 2 * (u / 2);
    const QString titre = Liste == ListeGroupes ? Traduire("KalPrNotMoyenneDuGroupe", u"Moy. du groupe"_s)
                                                : Traduire("KalPrNotMoyenneDeLaClasse", u"Moy. de la classe"_s);
    PolicePage(u, false);
    // When the column is no wider than the margin no height could fit the title, so it is not
    // shrunk at all.
    if (G.p1 > marge) {
      int32_t hh = u;
      while (LargeurTexte(titre) > G.p1 - marge && hh > 1) PolicePage(--hh, false);
    }
    // Right-aligned to end u / 2 before the end of the names column: with u 20 and p1 300 the
    // margin is 20 and the text ends at 290.
    ImprimerTexte(u / 2 + G.p1 - LargeurTexte(titre) - marge, y, titre);
    Notes(y, Valeurs(true));
  }

  // Ends the grid of a page. The row backgrounds were painted over the column lines drawn by
  // TitresColonnes, so those are drawn again here, after the last background, together with the
  // left edge and the top and bottom lines.
  void FermerPage(int32_t y) {
    Bande(0, y);
    int32_t x = 0;
    AllerA(0, G.Y0);
    TracerVers(0, H);
    for (int32_t i = 1; i <= G.n; ++i) {
      x += Pas(i);
      AllerA(x, G.Y0);
      TracerVers(x, H);
    }
    DessinerLigne(0, x, G.Y0);
    DessinerLigne(0, x, H);
    PolicePage(u, false);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
  }

  void Pied() { ImprimerPiedDePage(R().PiedDePage[v].EnQString(), 0, W); }

  // The grid c printed from a new page; false when it has no assignment and those services are
  // left out.
  bool ImprimerService(const QString& TexteService, ContexteGrilleNotes& c) {
    A = c.Colonnes != nullptr ? NombreEnregistrements(c.Colonnes) : 0;
    // Tested before the page is ended, so a service left out does not leave a blank page behind.
    if (c.Lignes == nullptr || (A == 0 && R().ImprimerServicesSansDevoir[v] == 0)) return false;
    // Every service after the first on a page of its own, whatever the documents counted.
    if (Imprime) {
      TerminerPageImpression(0);
      ImprimerMarqueProduit();
    }
    Imprime = true;
    Service = TexteService;
    c.ColonneTri = ColonneTri;
    TrierGrilleNotes();
    Fond = R().SansFondAlterne[v] != 0 ? Jamais : Colore;

    // The record numbers are kept in sorted order because the rows are gone through again for each
    // band.
    std::vector<uint32_t> lignes;
    for (PremierEnregistrement(c.Lignes, 2); StatutTable > 0; EnregistrementSuivant(c.Lignes, 2))
      lignes.push_back(NumeroEnregistrement(c.Lignes));
    const uint32_t devoirs = A;
    // With Debut at 0 and A still the full count, Valeurs gives every assignment, so the measuring
    // below covers all bands and they share one widest text.
    Debut = 0;
    PolicePage(u, false);
    int32_t noms = 0;
    QStringList tousNoms;
    // The starting text sets a least width for the grade columns. The widest text itself is kept,
    // not just its width, because the geometry measures it again at each font height it tries.
    QString valeur = u"20,00"_s;
    int32_t largeurValeur = LargeurTexte(valeur);
    const auto mesurer = [&](const QStringList& Textes) {
      for (const QString& t : Textes)
        if (const int32_t l = LargeurTexte(t); l > largeurValeur) {
          largeurValeur = l;
          valeur = t;
        }
    };
    for (uint32_t l : lignes) {
      AllerAEnregistrement(c.Lignes, l);
      tousNoms << TexteNomEleveGrille();
      noms = std::max(noms, LargeurTexte(tousNoms.last()));
      mesurer(Valeurs(false));
    }
    mesurer(Valeurs(true));
    // Receives the names of the whole service, not of one page, so a name is cut the same way on
    // each page and band.
    Noms.Fixer(tousNoms);
    QStringList titres;
    for (uint32_t i = 1; i <= A; ++i) {
      AllerAPosition(c.Colonnes, 1, i);
      // Stopping early leaves titres shorter than A, which is why the loop filling Titres also
      // checks its size.
      if (StatutTable <= 0) break;
      QString nom;
      {
        // Looking up the subject moves the services table; the guard puts its position back at the
        // end of the block.
        GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
        AllerAEnregistrement(TableServices, c.Colonnes->Service);
        if (StatutTable == StatutTrouve) NomMatiereService(nom);
      }
      if (!nom.isEmpty()) nom += u" ("_s + TexteDateDevoirGrille() + u')';
      titres << nom;
    }
    // Fifteen capitals at height u set the length of the slanted titles; longer ones are reduced
    // to it in TitresColonnes.
    const int32_t largeurA = LargeurTexte(u"AAAAAAAAAAAAAAA"_s);
    const int32_t m = R().MinimumColonnesDevoir[v];
    // The assignments in bands of columns that each hold on a page; the names and averages
    // begin every band, the empty columns follow the last.
    const uint32_t tiennent = std::max<uint32_t>(CalculerGeometrieListeNotes(u, W, largeurA, noms, devoirs, m, valeur).Devoirs, 1);
    // Rounded up, then the assignments are shared out evenly rather than filling the first pages:
    // 25 assignments with 12 to a page make 3 bands of at most 9, printed as 9, 9 and 7. The lower
    // limits of 1 keep the divisions valid without any assignment.
    const uint32_t bandes = std::max<uint32_t>((devoirs + tiennent - 1) / tiennent, 1);
    const uint32_t parPage = std::max<uint32_t>((devoirs + bandes - 1) / bandes, 1);
    // The test on 0 gives a service without assignments its one band, with names and averages
    // only.
    for (uint32_t debut = 0; debut == 0 || debut < devoirs; debut += parPage) {
      if (debut > 0) {
        TerminerPageImpression(0);
        if (Page > 1) ApercuSansZoom = 1;
        ImprimerMarqueProduit();
      }
      Debut = debut;
      A = std::min(parPage, devoirs - debut);
      const bool derniere = debut + A >= devoirs;
      // Computed again for the band, whose fewer columns may allow a larger font. Only the last
      // band gets empty columns, and the assignments already printed count towards the minimum: m
      // 30 with 18 printed asks for 12 here.
      G = CalculerGeometrieListeNotes(u, W, largeurA, noms, A, derniere ? m - static_cast<int32_t>(debut) : 0, valeur);
      g = G.g;
      Titres = {Traduire("KalPrNotNom", u"Nom"_s), Traduire("KalPrNotMoyenNette", u"Moyenne nette"_s),
                Traduire("KalPrNotMoyenBrute", u"Moyenne brute"_s)};
      for (uint32_t i = debut; i < debut + A && i < static_cast<uint32_t>(titres.size()); ++i) Titres << titres[i];
      // Each band starts again with the coloured background, so a student's row does not inherit
      // the colour where the previous band stopped.
      Fond = R().SansFondAlterne[v] != 0 ? Jamais : Colore;
      ImprimerBande(lignes, c);
    }
    return true;
  }

  // The rows of the current band of columns from a new page, then the class-average row.
  void ImprimerBande(const std::vector<uint32_t>& Lignes, ContexteGrilleNotes& c) {
    PreparerPageService();
    int32_t y = G.Y0;
    for (uint32_t l : Lignes) {
      // A page is ended only when another student remains to be printed, so the last row never
      // opens an empty page by itself.
      if (y >= H - u) {
        FermerPage(y);
        Pied();
        TerminerPageImpression(0);
        if (Page > 1) ApercuSansZoom = 1;
        ImprimerMarqueProduit();
        PreparerPageService();
        y = G.Y0;
      }
      // The first row of a page stands one step below the top line; later rows already have their
      // y.
      if (y == G.Y0) y = G.Y0 + r;
      AllerAEnregistrement(c.Lignes, l);
      LigneEleve(y);
      y += r;
    }
    FermerPage(y);
    DessinerLigne(0, G.E, y);
    y += r / 4;
    LigneMoyennes(y);
    Pied();
    if (Page > 1) ApercuSansZoom = 1;
  }
};

// Gives an empty text when the services table is absent or the record is not found.
QString TexteServiceDuRecord(uint32_t Numero) {
  if (TableServices == nullptr) return {};
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Numero);
  if (StatutTable != StatutTrouve) return {};
  // A copy, so the names below do not depend on where the services table stands.
  const TypeService s = *TableServices;
  QString matiere;
  NomMatiereService(matiere);
  return TexteServiceListeNotes(NomEnregistrement(TableClasses, s.Classe, EmpilerPositionClasses, DepilerPositionClasses),
                                NomEnregistrement(TableGroupes, s.Groupe, EmpilerPositionGroupes, DepilerPositionGroupes),
                                NomEnregistrement(TableProfesseurs, s.Professeur, EmpilerPositionProfesseurs, DepilerPositionProfesseurs),
                                matiere);
}

// The resources of the current list to print, as record numbers in the order of their positions.
std::vector<uint32_t> Ressources(const TDemandeImpression& Demande, uint8_t Liste) {
  std::vector<uint32_t> r;
  void* table = Liste == ListeProfesseurs ? static_cast<void*>(TableProfesseurs)
                : Liste == ListeGroupes   ? static_cast<void*>(TableGroupes)
                : Liste == ListeClasses   ? static_cast<void*>(TableClasses)
                                          : nullptr;
  if (table == nullptr) return r;
  std::vector<uint32_t> positions;
  uint8_t index = 1;
  // A selection prints in index order, not in the order chosen: records at positions 7, 3 and 5
  // print as 3, 5, 7. Records no longer found are dropped.
  if (Demande.Choix == ChoixExtraction) {
    const TypeTableauIndices& sel = Demande.Selection(Liste);
    for (uint32_t i = 1; i <= sel.Nombre; ++i) {
      AllerAEnregistrement(table, sel[i]);
      if (StatutTable == StatutTrouve) positions.push_back(PositionDansIndex(table, 1));
    }
  } else {
    // The positions are now those of index 2 and must be read back through it; its position 1 is
    // left out.
    index = 2;
    const uint32_t n = NombreEnregistrements(table);
    for (uint32_t i = 2; i <= n; ++i) positions.push_back(i);
  }
  std::sort(positions.begin(), positions.end());
  for (uint32_t p : positions) {
    AllerAPosition(table, index, p);
    if (StatutTable > 0) r.push_back(NumeroEnregistrement(table));
  }
  return r;
}

}  // namespace

// Shares the width E between the names, two averages and the assignments, preferring in turn a
// smaller grade font, narrower names, then fewer assignments. The result's Devoirs may be below A,
// which tells the caller to split them into bands.
GeometrieListeNotes CalculerGeometrieListeNotes(int32_t u, int32_t W, int32_t LargeurA, int32_t LargeurNoms,
                                                uint32_t A, int32_t m, const QString& Valeur) {
  GeometrieListeNotes G;
  u = std::max(u, 1);
  // The titles lean at 45 degrees, so they reach as far right as they are high. E gives up that
  // room: with u 20, W 2000 and LargeurA 300, Y0 is 480, h and d are 320, and E is 1700.
  G.Y0 = LargeurA + 9 * u;
  G.h = G.Y0 - 8 * u;
  G.d = G.h;
  G.E = W + u - G.d;
  // The 3 are the names and the two averages. The minimum from the settings is brought between 0
  // and 100 first, so a negative one counts as none.
  const int64_t voulues = std::max<int64_t>(A, std::clamp(m, 0, MinimumColonnesMaximal)) + 3;
  // Names may be squeezed down to a quarter of the page, but a column already narrower than that
  // keeps its full width.
  const int32_t voulue = LargeurNoms + u, minimum = std::min(voulue, W / 4);
  // A grade right-aligned u / 2 + 2 before its cell's end, a blank clear of the line before it.
  const QString mesure = u' ' + Valeur;
  const auto colonne = [&](int32_t Hauteur) {
    PolicePage(Hauteur, false);
    return LargeurTexte(mesure) + u / 2 + 2;
  };
  const int64_t textes = static_cast<int64_t>(A) + 2;
  const int32_t plancher = std::min(HauteurPlancherImprimee(), u);
  G.g = u;
  while (G.g > plancher && textes * colonne(G.g) > G.E - minimum) --G.g;
  const int32_t c = std::max(colonne(G.g), 1);
  // Two columns are taken off for the averages. At least one assignment is announced when there
  // are any, so the bands always advance.
  G.Devoirs = static_cast<uint32_t>(std::min<int64_t>(A, std::max((G.E - minimum) / c - 2, 1)));
  // With E 1700, 12 text columns of 95 and names wanting 620, the names get 1700 - 1140 = 560,
  // provided the minimum is not higher.
  G.w1 = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(voulue, G.E - textes * c), minimum));
  // The empty columns up to the minimum, as many as hold at the grades' width.
  const int64_t tiennent = std::max<int64_t>((G.E - G.w1) / c + 1, static_cast<int64_t>(A) + 3);
  // At least 3, since both bounds are, so the division by n - 1 below is sound.
  G.n = static_cast<int32_t>(std::min<int64_t>(std::min(voulues, tiennent), INT32_MAX));
  G.w = (G.E - G.w1) / (G.n - 1);
  // Turns a width into the step between columns: the width itself for an even u, one more for an
  // odd one. A width of 0 keeps the step u instead of falling to 0.
  auto pas = [u](int32_t Largeur) {
    const int32_t p = Largeur + u;
    return p > 2 * (u / 2) ? p - 2 * (u / 2) : p;
  };
  G.p1 = pas(G.w1);
  G.p = pas(G.w);
  // The measuring above changed the current font; callers find it back at u.
  PolicePage(u, false);
  return G;
}

QString TextePeriodeListeNotes() {
  QString nom;
  if (TablePeriodes != nullptr && PeriodeCourante != 0) {
    GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    AllerAEnregistrement(TablePeriodes, PeriodeCourante);
    if (StatutTable == StatutTrouve) nom = TablePeriodes->Nom.EnQString();
  }
  QString t = Traduire("KalPrNotNotes", u"Notes"_s);
  switch (ModeSelectionPeriode) {
    case 0: return Traduire("KalPrNotToutesLesNotes", u"Toutes les notes"_s);
    case 1: return t + Traduire("KalPrNotDeLAnnee", u" de l'année"_s);
    // Only these five stored names are recognised, and printed with a space: "Trimestre1" gives
    // "Notes du Trimestre 1". Any other name leaves just "Notes".
    case 2: {
      static const char16_t* const Noms[5][2] = {{u"Trimestre1", u"Trimestre 1"}, {u"Trimestre2", u"Trimestre 2"},
                                                 {u"Trimestre3", u"Trimestre 3"}, {u"Semestre1", u"Semestre 1"},
                                                 {u"Semestre2", u"Semestre 2"}};
      for (const auto& n : Noms)
        if (nom == QString::fromUtf16(n[0])) return t + Traduire("KalPrNotDu", u" du "_s) + QString::fromUtf16(n[1]);
      return t;
    }
    case 3: {
      const QLocale locale;
      // The bounds are day numbers; floor drops the part of a day before the conversion to a date.
      return t + Traduire("KalPrNotDu", u" du "_s) +
             locale.toString(JoursVersDate(std::floor(DebutPeriodeAffichee)), QLocale::ShortFormat) +
             Traduire("KalPrNotAu", u" au "_s) +
             locale.toString(JoursVersDate(std::floor(FinPeriodeAffichee)), QLocale::ShortFormat);
    }
    case 4: return t + Traduire("KalPrNotDeLaPeriode", u" de la période "_s) + nom;
    default: return {};
  }
}

QString TexteServiceListeNotes(const QString& Classe, const QString& Groupe, const QString& Professeur,
                               const QString& Matiere) {
  const QString groupe = Traduire("KalPrNotGroupe", u"Groupe : "_s);
  const QString classe = Traduire("KalPrNotClasse", u"Classe : "_s);
  const QString suite = u" / "_s + Traduire("KalPrNotMatiere", u"Matière : "_s) + Matiere + u" / "_s +
                        Traduire("KalPrNotProfesseur", u"Professeur : "_s) + Professeur;
  // An empty name stands for an absent class or group. With both present the class follows in
  // brackets, as in "Groupe : G1(Classe : 3A)".
  if (Classe.isEmpty()) return groupe + Groupe + suite;
  if (Groupe.isEmpty()) return classe + Classe + suite;
  return groupe + Groupe + u'(' + classe + Classe + u')' + suite;
}

void MoteurListeNotes(const TDemandeImpression& Demande, bool Chronologique) {
  MoteurNotes m;
  // Index into the settings arrays, held to 3 at most.
  m.v = std::min<uint8_t>(VarianteNotes, 3);
  m.Liste = Demande.Liste;
  const TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  m.ColonneTri = Demande.ColonneTriGrille;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  OrienterImprimante(r.Portrait[m.v]);
  Imprimante.Title.clear();
  CommencerImpression();
  // Declared after the position guards, so on leaving, the print job ends first and the tables
  // regain their positions afterwards.
  struct Fin {
    ~Fin() { TerminerImpression(1); }
  } fin;
  PreparerPage(r.MargeGauche[m.v], r.MargeHaut[m.v], r.MargeDroite[m.v], r.MargeBas[m.v], r.TailleStandard[m.v],
               r.NomDuFont[m.v].EnQString(), r.PiedDePage[m.v].EnQString());
  // Read only once PreparerPage has applied the margins and font size of the settings.
  m.u = TaillePolice;
  m.W = LargeurUtile;
  m.H = HauteurUtile;
  m.r = (6 * m.u) / 5;
  m.Couleur = Imprimante.EstCouleur();
  m.Periode = TextePeriodeListeNotes();
  ImprimerMarqueProduit();

  if (Demande.Choix == ChoixSelection) {
    // Without a chosen service nothing is printed, and a preview is then closed at the end.
    if (Demande.ServiceChoisi != 0) {
      const QString service = TexteServiceDuRecord(Demande.ServiceChoisi);
      GrilleImprimee grille;
      CalculerGrilleNotes(m.Liste, Demande.ServiceChoisi, Demande.Selection(m.Liste), true, Chronologique);
      m.ImprimerService(service, grille.Contexte);
    }
  } else if (Demande.Onglet == OngletNotes) {
    for (uint32_t ressource : Ressources(Demande, m.Liste)) {
      TraiterMessagesEnAttente();
      // After a stop the remaining resources are passed over without computing anything, and the
      // closing steps below still run.
      if (!ImpressionAPoursuivre()) continue;
      ListeServicesPropre liste;
      TypeTableauIndices ids;
      InitialiserEnsemble(ids);
      // A set of this one resource, needed only while its services are computed.
      AjouterElement(ressource, ids);
      CalculerListeServices(m.Liste, ids);
      LibererEnsemble(ids);
      if (liste.Liste.Lignes == nullptr) continue;
      const uint32_t lignes = NombreEnregistrements(liste.Liste.Lignes);
      for (uint32_t i = 1; i <= lignes && PoursuivreApercu != 0; ++i) {
        AllerAPosition(liste.Liste.Lignes, 1, i);
        if (StatutTable <= 0) break;
        // Copied, because the grid computed below may move or replace current records.
        const TypeLigneService ligne = *liste.Liste.Lignes;
        if (ligne.LignePrincipale == 0) continue;
        const QString service = TexteServiceDuRecord(ligne.Service);
        TypeTableauIndices vide;
        InitialiserEnsemble(vide);
        // A new grid for each service, emptied at the end of the turn before the next one is
        // computed.
        GrilleImprimee grille;
        CalculerGrilleNotes(m.Liste, ligne.Service, vide, ligne.LignePrincipale != 0, Chronologique);
        LibererEnsemble(vide);
        m.ImprimerService(service, grille.Contexte);
      }
    }
  }
  if (!VekCanvasDestination.SurImprimante()) {
    // A preview that received no service is closed rather than shown empty; this runs before fin
    // ends the job.
    DernierePageImprimee();
    if (!m.Imprime)
      FermerApercu();
    else
      MontrerDernierApercu();
  }
}

void ImprimerListeNotes(const TDemandeImpression& Demande, bool Chronologique) {
  // Without any service neither the wait window nor a print job is started.
  if (TableServices == nullptr || NombreEnregistrements(TableServices) == 0) return;
  PatienterImpression(VekCanvasDestination.SurImprimante()
                          ? Traduire("KalPrNotImpressionEnCours", u"Impression en cours ..."_s)
                          : Traduire("KalPrNotVeuillezTraitementnCours", u"Traitement en cours ..."_s),
                      [&Demande, Chronologique] { MoteurListeNotes(Demande, Chronologique); }, Demande.Copies);
}
