/*
 * Prints tables of average grades, for classes and groups on one side and for teachers on the
 * other. A request passes through the wait window to an engine, which starts the print job,
 * collects the records in scope, calculates and sorts a results view of its own, copies it into a
 * plain printable table and draws that table in bands of columns over as many pages as it takes.
 * Drawing leans on shared state: the current font, the positions of the data tables and the
 * current results view. Guards put positions and views back, and the page geometry has to be
 * measured before titles and rows are drawn.
 */
#include "KalPrRes.h"

#include "AjustementTexte.h"
#include "DemandeImpression.h"
#include "Kalprutl.h"

#include "KalAffResultatClasseMoyenne.h"
#include "KalAffResultatProfesseurMoyenne.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalParametresImpression.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "KalShell.h"
#include "Messages.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

namespace {

// The list a request prints from; the same number picks the matching selection in the request.
enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

// The engines' own views: printing never disturbs the screens' tables.
ContexteResultatsClasse ContexteImpressionResultatsClasse;
TypeResultatsProfesseur ContexteImpressionResultatsProfesseur;

// The engine's class view is current while it lives; it is emptied and the previous one put back.
class VueImpressionClasses {
 public:
  VueImpressionClasses() : Garde(&ContexteImpressionResultatsClasse) {}
  // The destructor body runs before the member guard is destroyed, so the view emptied here is
  // still the engine's. Emptying it after the guard had put the previous view back would clear the
  // screen's results.
  ~VueImpressionClasses() { ViderResultatsClasse(); }

 private:
  GardeContexteResultats Garde;
};

// Owns an index set for the length of a scope, so that early returns and loop exits release it.
// Copying is deleted because two owners would both release the one set.
struct EnsembleLibere {
  TypeTableauIndices E;
  EnsembleLibere() { InitialiserEnsemble(E); }
  ~EnsembleLibere() { LibererEnsemble(E); }
  EnsembleLibere(const EnsembleLibere&) = delete;
  EnsembleLibere& operator=(const EnsembleLibere&) = delete;
};

// Index into the per-variant print parameters; a value above 3 falls back to 3.
uint8_t Variante() { return std::min<uint8_t>(VarianteResultats, 3); }
const TypeParametresImpressionResultats& P() { return ParametresImpressionResultats; }

// Heights that a header lowers never reach 0: Qt would keep the previous font.

QString Note(ValeurNote Valeur) {
  QString t;
  NoteEnTexte(Valeur, false, t);
  return t;
}

// X is the right edge. The text is measured in the current font, so the font must be set before
// the call.
void ImprimerADroite(int32_t X, int32_t Y, const QString& Texte) { ImprimerTexte(X - LargeurTexte(Texte), Y, Texte); }

// The widest of "20,00" and the values of the table, in the current font.
QString ValeurLaPlusLarge(const TableauResultatImprime& t) {
  // Starting from "20,00" keeps room for a normal grade even when the table is empty. The text is
  // returned, not its width, because the geometry measures it again at several font heights.
  QString plusLarge = u"20,00"_s;
  int32_t largeur = LargeurTexte(plusLarge);
  const auto voir = [&](ValeurNote v) {
    const QString texte = Note(v);
    if (const int32_t l = LargeurTexte(texte); l > largeur) {
      largeur = l;
      plusLarge = texte;
    }
  };
  voir(t.Moyenne);
  for (const ColonneResultatImprimee& c : t.Colonnes) voir(c.Moyenne);
  for (const LigneResultatImprimee& l : t.Lignes) {
    voir(l.Moyenne);
    for (ValeurNote v : l.Valeurs) voir(v);
  }
  return plusLarge;
}

// Runs Moteur for the request behind the wait window, printing or previewing.
void Patienter(void (*Moteur)(const TDemandeImpression&), const TDemandeImpression& Demande) {
  // The closure holds the request by reference: the request has to outlive the run of the engine.
  PatienterImpression(VekCanvasDestination.SurImprimante()
                          ? Traduire("KalPrResImpressionEnCours", u"Impression en cours ..."_s)
                          : Traduire("KalPrResVeuillezTraitementEnCours", u"Traitement en cours ..."_s),
                      [Moteur, &Demande] { Moteur(Demande); }, Demande.Copies);
}

QString TexteNom() { return Traduire("KalPrResNom", u"Nom"_s); }
QString TexteMoyenne() { return Traduire("KalPrResMoyenne", u"Moyenne"_s); }

enum class GenreTableau : uint8_t { ParClasse, Classes, Professeurs };

// One page scheme and its drawing, shared by the three layouts.
struct PageResultats {
  GenreTableau Genre = GenreTableau::ParClasse;
  uint8_t v = 0;
  bool AvecNom = false;
  // u is the font unit, W and H the useful width and height, T the title height, Y0 the top of the
  // column title band and R the pitch of the rows. With u = 10: T = 20, Y0 = 40, R = 12.
  int32_t u = 0, W = 0, H = 0, T = 0, Y0 = 0, R = 0;
  GeometrieResultats g;
  int32_t Page = 0;
  uint8_t Fond = 1;    // 1 coloured next, 0 white next, 2 never
  QString Precision;  // "Classe : ..." and the like, right of the title
  const TableauResultatImprime* Tableau = nullptr;
  // The row names: a name wider than its column is cut where it stays apart from the others.
  TTextesColonne Noms;

  void MiseEnPage() {
    // The margins and font of the variant are handed over first; the page globals are copied after
    // that, and the other measures derive from u.
    PreparerPage(P().MargeGauche[v], P().MargeHaut[v], P().MargeDroite[v], P().MargeBas[v], P().TailleStandard[v],
                 P().NomDuFont[v].EnQString(), P().PiedDePage[v].EnQString());
    u = TaillePolice;
    W = LargeurUtile;
    H = HauteurUtile;
    T = 2 * u;
    Y0 = 4 * u;
    R = 6 * u / 5;
  }

  int32_t Pas(int32_t i) const {
    const int32_t largeur = i == 0 ? g.nw : g.cw;
    // The added term is u modulo 2: nothing for u = 10, 1 for u = 11. Titles, values and grid
    // lines all advance by this pitch, so a change here keeps them aligned, whereas a different
    // step in one of them would not.
    return largeur + u - 2 * (u / 2);
  }
  int32_t Droite() const { return (g.n - 1) * g.cw + g.nw; }

  // The geometry of a page of the table t.
  GeometrieResultats Mesurer(const TableauResultatImprime& t) {
    PolicePage(u);
    // In the per-class layout the word "Moyenne" does not count for the width of the names column;
    // RangeeMoyenne shrinks it to fit instead.
    int32_t noms = Genre == GenreTableau::ParClasse ? 0 : LargeurTexte(TexteMoyenne());
    for (const LigneResultatImprimee& l : t.Lignes) noms = std::max(noms, LargeurTexte(l.Nom));
    // Titles with a teacher's name get a longer slanted band, 18 letters against 16, and a
    // stricter divisor since two texts share the column. The call leaves the font at the values'
    // height, so callers set their own afterwards.
    return CalculerGeometrieResultats(u, W, Y0, noms, static_cast<uint32_t>(t.Colonnes.size()), AvecNom ? 18 : 16,
                                      AvecNom ? 4 : 2, ValeurLaPlusLarge(t));
  }

  // The table in bands of columns that each hold on a page with the values at the legible floor
  // at least; the names and the averages begin every band.
  std::vector<TableauResultatImprime> Bandes(const TableauResultatImprime& t) {
    // How many columns hold is measured on the whole table, with its longest name and widest
    // value.
    const uint32_t tiennent = Mesurer(t).Colonnes;
    if (tiennent == 0 || t.Colonnes.size() <= tiennent) return {t};
    // Bands of even widths.
    const std::size_t nombre = (t.Colonnes.size() + tiennent - 1) / tiennent;
    // Both divisions round up. With 25 columns of which 10 hold: 3 bands of 9 columns at most,
    // hence 9, 9 and 7 and not 10, 10 and 5.
    const std::size_t largeur = (t.Colonnes.size() + nombre - 1) / nombre;
    std::vector<TableauResultatImprime> bandes;
    for (std::size_t debut = 0; debut < t.Colonnes.size(); debut += largeur) {
      const std::size_t fin = std::min<std::size_t>(t.Colonnes.size(), debut + largeur);
      TableauResultatImprime b;
      b.Moyenne = t.Moyenne;
      b.Colonnes.assign(t.Colonnes.begin() + static_cast<std::ptrdiff_t>(debut),
                        t.Colonnes.begin() + static_cast<std::ptrdiff_t>(fin));
      for (const LigneResultatImprimee& l : t.Lignes) {
        LigneResultatImprimee lb{l.Nom, l.Moyenne, {}};
        // A row with fewer values than there are columns gives a shorter band row; Valeurs then
        // leaves those cells blank.
        for (std::size_t k = debut; k < fin && k < l.Valeurs.size(); ++k) lb.Valeurs.push_back(l.Valeurs[k]);
        b.Lignes.push_back(std::move(lb));
      }
      bandes.push_back(std::move(b));
    }
    return bandes;
  }

  // The table t band after band, each from a new page after the first: its rows, then Finir
  // with the y after them.
  template <class F>
  void ParBandes(const TableauResultatImprime& t, F Finir) {
    // Tableau points into this local vector while the bands are drawn, which is why it is set back
    // to null before the vector goes.
    const std::vector<TableauResultatImprime> bandes = Bandes(t);
    for (std::size_t b = 0; b < bandes.size(); ++b) {
      if (b > 0) {
        TerminerPageImpression(0);
        ImprimerMarqueProduit();
      }
      Tableau = &bandes[b];
      // The shading restarts with a coloured row on each band, or stays off for the whole band
      // when the variant wants no alternate background.
      Fond = P().SansFondAlterne[v] != 0 ? 2 : 1;
      PolicePage(2 * u);
      Preparer();
      // Finir receives the y after the last row and has to close the page, because the next band
      // starts by ending it.
      Finir(Rangees());
    }
    Tableau = nullptr;
  }

  // Needs Tableau to be set. The geometry comes first because the column titles read it, and the
  // font is set back to u after each step that lowers it. Called again for a page break within a
  // band, it gives the same geometry since the table has not changed.
  void Preparer() {
    g = Mesurer(*Tableau);
    QStringList noms;
    for (const LigneResultatImprimee& l : Tableau->Lignes) noms << l.Nom;
    Noms.Fixer(noms);
    EnTete();
    PolicePage(u);
    TitresColonnes();
    PolicePage(u);
  }

  void EnTete() {
    // Counted here, so the footer of the same page already sees its number. Whoever wants
    // numbering to restart sets Page to 0 before the header.
    ++Page;
    PolicePage(2 * u / 3);
    const QString nom = NomEtablissement.EnQString();
    const QString page = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                         Traduire("KalPrResPage", u"Page :"_s) + u' ' + QString::number(Page);
    ImprimerLigneEnTete(0, W, 0, nom, page);
    QString titre = P().TitreDePage[v].EnQString() + u' ';
    TextePeriodeImprimee(titre, true);
    // One height serves both texts: the title is lowered until it is narrower than half the width,
    // then the label on the right goes on from that height. The label is thus no taller than the
    // title, and the two halves do not meet. The loops stop at height 1 even if a text is still
    // too wide.
    int32_t h = T;
    PolicePage(h);
    while (h > 1 && LargeurTexte(titre) >= W / 2) PolicePage(--h);
    ImprimerTexte(0, 2 * u, titre);
    if (!Precision.isEmpty()) {
      while (h > 1 && LargeurTexte(Precision) >= W / 2) PolicePage(--h);
      ImprimerADroite(W, 2 * u, Precision);
    }
  }

  // Lowers the font to Hauteur when taller, then fits the text into Largeur.
  static void Ajuster(const QString& Texte, int32_t Hauteur, int32_t Largeur) {
    // Only lowers the font, so a caller's smaller height is kept. The floor of 1 matters for
    // narrow columns, where p / 4 can come to 0.
    if (HauteurPoliceImprimante() > Hauteur) AppliquerHauteurPolice(std::max(Hauteur, 1));
    ReduirePoliceALargeur(Texte, Largeur);
  }

  void TitresColonnes() {
    const bool parClasse = Genre == GenreTableau::ParClasse;
    int32_t x = 0;
    for (int32_t i = 0; i < g.n; ++i) {
      const int32_t p = Pas(i);
      // Columns 0 and 1 are the names and the averages, so table column 0 is drawn at i = 2. The
      // geometry can hold more columns than the table to fill the width; those have no entry and
      // get an empty title over an empty cell.
      const ColonneResultatImprimee* c =
          i >= 2 && static_cast<std::size_t>(i - 2) < Tableau->Colonnes.size() ? &Tableau->Colonnes[i - 2] : nullptr;
      const QString texte = i == 0 ? TexteNom() : i == 1 ? TexteMoyenne() : c != nullptr ? c->Titre : QString();
      // In the per-class layout a column that is not a main service is set in italics, and so is
      // its teacher's name below.
      const bool italique = parClasse && c != nullptr && !c->Service;
      PolicePage(u, !italique, italique);
      if (i == 0) {
        Ajuster(texte, p / 2, g.Bande);
        ImprimerTexte(x + p / 2, g.Yh - 3 * HauteurTexte(texte) / 2, texte);
      } else if (AvecNom && i >= 2) {
        // The subject and the teacher share one slanted column, each held to a quarter of its
        // pitch in height and shifted by a third of it in opposite directions so that they run
        // side by side.
        Ajuster(texte, p / 4, g.Bande);
        DessinerTexteIncline(x, g.Yh, p - p / 3, g.Bande - p / 3, p / 3, 45, texte);
        if (c != nullptr && !c->Professeur.isEmpty()) {
          PolicePage(u, false, !c->Service);
          Ajuster(c->Professeur, p / 4, g.Bande);
          DessinerTexteIncline(x, g.Yh, p + p / 3, g.Bande + p / 3, p / 3, 45, c->Professeur);
        }
      } else {
        Ajuster(texte, p / 2, g.Bande);
        DessinerTexteIncline(x, g.Yh, p, g.Bande, parClasse ? p / 3 : p / 2, 45, texte);
      }
      DessinerParallelogramme(g.Pente, x, g.Yh, p, g.Bande);
      // Ajuster may have lowered the font for this title; the next column must start from u again.
      PolicePage(u);
      AllerA(x, g.Yh);
      TracerVers(x, H);
      x += p;
    }
  }

  // Paints the background of one row and flips Fond for the next: 1 gives colour then 0, 0 gives
  // white then 1, while 2 leaves at once. Fond is not reset at a page break, so the alternation
  // carries on over the pages of a band.
  void Ombrer(int32_t y) {
    if (Fond == 2) return;
    QColor couleur(Qt::white);
    if (Fond == 1) couleur = Imprimante.EstCouleur() ? QColor(255, 255, 0) : QColor(208, 255, 255);
    Fond = Fond == 1 ? 0 : 1;
    // The canvas brush is shared with the other drawing calls, so it is put back after the
    // rectangle.
    const QBrush avant = Imprimante.Canvas().Brush;
    Imprimante.Canvas().Brush = QBrush(couleur);
    VekCanvasDestination.FillRect(RectangleImprime(u / 2, y, Droite(), y + R));
    Imprimante.Canvas().Brush = avant;
  }

  // The average and the column values, right-aligned u div 2 before the lines that close their
  // cells.
  void Valeurs(int32_t y, ValeurNote Moyenne, const std::vector<ValeurNote>& Autres) {
    // Values use the height chosen by the geometry, which can be lower than u. The font is set
    // here, so a label shrunk just before does not affect the figures.
    PolicePage(g.fh);
    int32_t x = Pas(0);
    for (int32_t i = 1; i < g.n; ++i) {
      const int32_t p = Pas(i);
      // For i = 1 the subtraction wraps to a huge unsigned number; this is harmless because the
      // average column is tested first, both in the condition and in the choice of the value.
      const std::size_t k = static_cast<std::size_t>(i - 2);
      if (i == 1 || k < Autres.size()) ImprimerADroite(x + p - u / 2, y, Note(i == 1 ? Moyenne : Autres[k]));
      x += p;
    }
  }

  void Rangee(int32_t y, const LigneResultatImprimee& Ligne) {
    // The shading goes first: it is a filled rectangle and would cover the text of the row.
    Ombrer(y);
    PolicePage(u);
    {
      // The braces end the names' cutting context before the values are printed. The name gets the
      // column less u / 2 on either side.
      const TColonneDeNoms colonne(&Noms, nullptr);
      ImprimerTexteTronque(Pas(0) - 2 * (u / 2), u / 2, y, Ligne.Nom, CoupeNom);
    }
    Valeurs(y, Ligne.Moyenne, Ligne.Valeurs);
  }

  void RangeeMoyenne(int32_t y) {
    PolicePage(u);
    const int32_t p = Pas(0), retrait = 2 * (u / 2);
    const QString m = TexteMoyenne();
    // The label ends u / 2 before the column's edge: with p = 100 and u = 10 it is fitted into 90
    // and ends at x = 95. A column too narrow for that margin gives the label its full pitch
    // instead.
    if (p > retrait) {
      ReduirePoliceALargeur(m, p - retrait);
      ImprimerADroite(u / 2 + p - retrait, y, m);
    } else {
      ReduirePoliceALargeur(m, p);
      ImprimerADroite(u / 2 + p, y, m);
    }
    // The column averages are printed as an ordinary row of values, so they fall under the same
    // right edges as the figures above.
    std::vector<ValeurNote> moyennes;
    for (const ColonneResultatImprimee& c : Tableau->Colonnes) moyennes.push_back(c.Moyenne);
    Valeurs(y, Tableau->Moyenne, moyennes);
  }

  // Comes after the rows, whose shading would otherwise paint over the vertical lines. The last x
  // of the loop is the right end of the two horizontal lines.
  void Grille() {
    PolicePage(u);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
    int32_t x = 0;
    AllerA(0, g.Yh);
    TracerVers(0, H);
    for (int32_t i = 0; i < g.n; ++i) {
      x += Pas(i);
      AllerA(x, g.Yh);
      TracerVers(x, H);
    }
    DessinerLigne(0, x, g.Yh);
    DessinerLigne(0, x, H);
  }

  void PiedDePage() {
    ImprimerPiedDePage(P().PiedDePage[v].EnQString(), 0, W);
    PolicePage(u);
    if (Page > 1) ApercuSansZoom = 1;
  }

  void Fermer() {
    Grille();
    PiedDePage();
  }

  // The rows, a new page when the bottom is near; y after the last row.
  int32_t Rangees() {
    // With no rows the y returned is the top of the grid, so the caller's closing line falls
    // there.
    int32_t y = g.Yh;
    for (const LigneResultatImprimee& l : Tableau->Lignes) {
      // Three units are kept free at the bottom. With H = 800 and u = 10, a row due at y = 770 or
      // lower closes the page and goes to the next one, under a repeated header.
      if (y >= H - 3 * u) {
        Fermer();
        TerminerPageImpression(0);
        ImprimerMarqueProduit();
        PolicePage(T);
        Preparer();
        y = g.Yh;
      }
      // The first row of a page starts one pitch below the title band: with Yh = 150 and R = 12
      // the rows fall at 162, 174 and so on.
      if (y == g.Yh) y = g.Yh + R;
      PolicePage(u);
      Rangee(y, l);
      y += R;
    }
    return y;
  }
};

// The orientation is given before the job begins, since the page measures taken afterwards depend
// on it.
void CommencerTravail(uint8_t Portrait) {
  OrienterImprimante(Portrait);
  Imprimante.Title.clear();
  CommencerImpression();
}

// Does nothing when printing on paper. For a preview it has to run before FinTravail ends the job,
// hence its place as the last statement of the engines.
void MontrerFinApercu() {
  if (VekCanvasDestination.SurImprimante()) return;
  DernierePageImprimee();
  MontrerDernierApercu();
}

// Declared right after the job is started, so that the job is ended on whatever way out of the
// engine.
struct FinTravail {
  ~FinTravail() { TerminerImpression(1); }
};

// Empty when a table is absent or a record is not found. It moves the positions of the services
// and the teachers, so the caller must hold guards on both.
QString LabelProfesseurDuService(uint32_t Service) {
  QString t;
  if (TableServices == nullptr || TableProfesseurs == nullptr) return t;
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return t;
  AllerAEnregistrement(TableProfesseurs, TableServices->Professeur);
  if (StatutTable == StatutTrouve) LibelleProfesseur(true, true, t);
  return t;
}

// The current class view as printed: titles by service (per class) or by equivalence.
TableauResultatImprime LireTableauClasses(bool ParClasse, bool AvecNom) {
  TableauResultatImprime t;
  ContexteResultatsClasse& c = ContexteImpressionResultatsClasse;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeMeta(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  // The column rows are copied first: reading them goes through a moving position, and the root of
  // one column has to be compared with others later.
  std::vector<TypeLigneServiceResultat> lignes;
  const uint32_t colonnes = NombreColonnesResultats();
  for (uint32_t i = 1; i <= colonnes; ++i)
    if (AllerColonneResultats(i)) lignes.push_back(*c.Services.Lignes);
  std::vector<QString> professeurs(lignes.size());
  std::map<uint32_t, bool> racinesDifferentes;
  for (std::size_t k = 0; k < lignes.size(); ++k) {
    const TypeLigneServiceResultat l = lignes[k];
    ColonneResultatImprimee col;
    col.Service = l.LignePrincipale != 0;
    col.Moyenne = l.MoyenneColonne;
    col.Equivalence = l.Equivalence;
    if (ParClasse) {
      if (TableServices != nullptr) {
        AllerAEnregistrement(TableServices, l.Service);
        if (StatutTable == StatutTrouve) NomMatiereService(col.Titre);
      }
      // The coefficient in brackets is the general one for a main service and the column's own for
      // a sub-service.
      col.Titre += u" ("_s + TexteCoefficientCourt(
          static_cast<uint16_t>(col.Service ? l.CoefficientGeneral : l.Coefficient)) + u')';
      if (AvecNom) {
        const uint32_t racine = l.ServiceRacine;  // the row is packed
        professeurs[k] = LabelProfesseurDuService(l.Service).trimmed();
        // Marks the root service as soon as one sub-service has a teacher other than the root's.
        // The labels are trimmed so that padding alone does not count as a difference.
        if (!col.Service && professeurs[k] != LabelProfesseurDuService(racine).trimmed()) racinesDifferentes[racine] = true;
      }
    } else if (TableMetaMatieres != nullptr) {
      AllerAEnregistrement(TableMetaMatieres, l.Equivalence);
      if (StatutTable == StatutTrouve) NomMetaMatiere(col.Titre);
    }
    t.Colonnes.push_back(col);
  }
  // A sub-service's teacher is printed when one of its service's sub-services has another teacher.
  for (std::size_t k = 0; k < lignes.size() && AvecNom; ++k) {
    // A main service keeps its teacher in all cases. With a service of teacher A and sub-services
    // of A and B, both sub-services show their teacher; with A and A neither does, as the main
    // column already says it.
    const uint32_t racine = lignes[k].ServiceRacine;
    if (t.Colonnes[k].Service || racinesDifferentes.count(racine) != 0) t.Colonnes[k].Professeur = professeurs[k];
  }
  const uint32_t n = NombreLignesResultats();
  for (uint32_t p = 1; p <= n; ++p) {
    // Runs before the row is read, because PreterChoix has just replaced column choices in the
    // view and the row's averages must follow them.
    RecalculerLigneResultatsClasse(p);
    if (!AllerLigneResultats(p)) continue;
    LigneResultatImprimee l;
    l.Nom = c.Lignes->Nom.EnQString();
    l.Moyenne = c.Lignes->MoyenneGenerale;
    // Columns are numbered from 1 in the view and from 0 in the printed table, so value i goes
    // with column i - 1.
    for (uint32_t i = 1; i <= lignes.size(); ++i) l.Valeurs.push_back(MoyenneColonneResultats(i));
    t.Lignes.push_back(std::move(l));
  }
  t.Moyenne = c.MoyenneGenerale;
  return t;
}

// Each engine row takes the column choices of the screen's row of the same student, class or group.
void PreterChoix(const TDemandeImpression& Demande) {
  // Works on the calculated and sorted view, and before the table is read. Without choices in the
  // request, the ones from the calculation stand.
  ContexteResultatsClasse& moteur = ContexteImpressionResultatsClasse;
  const auto& choix = Demande.ChoixColonnesResultats;
  if (choix.empty() || moteur.Lignes == nullptr) return;
  for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
    if (!AllerLigneResultats(p)) continue;
    // The row holds the slot of its choices, not the choices themselves; a slot outside the array
    // is left alone, as is a row whose key the request does not know.
    const uint32_t s = moteur.Lignes->Colonnes;
    const auto it = choix.find(CleLigneResultats());
    if (it != choix.end() && s < moteur.Choix.size()) moteur.Choix[s] = it->second;
  }
}

// Whether the request may print the current record: a class or a group only when visible to it.
template <class T>
bool Imprimable(const TDemandeImpression&, T*) {
  // The pointer serves only to pick the overload: classes and groups take the two below, other
  // tables this one. Those overloads read the global table's current record, so the table must
  // already stand on the one to be judged.
  return true;
}
bool Imprimable(const TDemandeImpression& Demande, TypeClasse*) { return ClasseVisible(Demande, NumeroEnregistrement(TableClasses)); }
bool Imprimable(const TDemandeImpression& Demande, TypeGroupe*) { return GroupeVisible(Demande, NumeroEnregistrement(TableGroupes)); }

// The scope of the current list: positions in index 2 (Positions) or record numbers.
template <class T>
void Collecter(const TDemandeImpression& Demande, T* Table, uint8_t Liste, bool Positions, TypeTableauIndices& Ensemble) {
  // Adds nothing without a table, for another tab, or for a choice other than selection and
  // everything. It moves the table's position, which the engines guard beforehand.
  if (Table == nullptr || Demande.Onglet != OngletResultats) return;
  if (Demande.Choix == ChoixSelection) {
    const TypeTableauIndices& s = Demande.Selection(Liste);
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(Table, s[i]);
      if (StatutTable == StatutTrouve && Imprimable(Demande, Table))
        AjouterElement(Positions ? PositionDansIndex(Table, 2) : s[i], Ensemble);
    }
  } else if (Demande.Choix == ChoixTout) {
    // The first record in index 2 is the reserved one and is stepped over before the loop starts.
    PremierEnregistrement(Table, 2);
    if (StatutTable > 0) EnregistrementSuivant(Table, 2);
    for (; StatutTable > 0; EnregistrementSuivant(Table, 2))
      if (Imprimable(Demande, Table))
        AjouterElement(Positions ? PositionDansIndex(Table, 2) : NumeroEnregistrement(Table), Ensemble);
  }
}

void MoteurParClasse(const TDemandeImpression& Demande, uint8_t Liste) {
  const bool groupes = Liste == ListeGroupes;
  EnsembleLibere e;
  if (groupes)
    Collecter(Demande, TableGroupes, Liste, true, e.E);
  else
    Collecter(Demande, TableClasses, Liste, true, e.E);
  // The scope is collected before the job starts, so an empty one leaves without opening a job.
  if (e.E.Nombre == 0) return;
  PageResultats page;
  page.v = Variante();
  page.AvecNom = P().AvecNomProfesseur[page.v] != 0;
  CommencerTravail(P().Portrait[page.v]);
  FinTravail fin;
  page.MiseEnPage();
  ImprimerMarqueProduit();
  {
    // The block ends before the preview is shown, so the previous view is current again by then.
    VueImpressionClasses vue;
    for (uint32_t k = 1; k <= e.E.Nombre; ++k) {
      // Pending messages are handled first so that a request to stop is known when the next line
      // asks whether to go on.
      TraiterMessagesEnAttente();
      if (!ImpressionAPoursuivre()) break;
      QString nom;
      uint32_t enregistrement = 0, eleves = 0;
      if (groupes) {
        AllerAPosition(TableGroupes, 2, e.E[k]);
        if (StatutTable <= 0) continue;
        enregistrement = NumeroEnregistrement(TableGroupes);
        nom = TableGroupes->Nom.EnQString();
        eleves = NombreElevesVusDuGroupe(Demande.MasquerAutresClasses);
      } else {
        AllerAPosition(TableClasses, 2, e.E[k]);
        if (StatutTable <= 0) continue;
        enregistrement = NumeroEnregistrement(TableClasses);
        nom = TableClasses->Nom.EnQString();
        eleves = NombreElevesDeLaClasse();
      }
      // A class or group without students gets no page.
      if (eleves == 0) continue;
      page.Precision = groupes ? (nom.isEmpty() ? QString() : Traduire("KalPrResGroupe", u"Groupe : "_s) + nom)
                               : Traduire("KalPrResClasse", u"Classe : "_s) + nom;
      // The sub-service choice is set before the calculation that uses it, the sort column between
      // the calculation and the sort.
      ContexteImpressionResultatsClasse.Services.AvecSousServices = Demande.AvecSousServicesResultats;
      EnsembleLibere ids;
      AjouterElement(enregistrement, ids.E);
      // The first argument tells the calculation what the record numbers are: 4 for groups, 3 for
      // classes. Here the set holds a single record, since each class gets its own table.
      CalculerResultatsClasse(groupes ? 4 : 3, ids.E);
      ContexteImpressionResultatsClasse.ColonneTri = Demande.ColonneTriResultatsClasses;
      TrierResultatsClasse();
      PreterChoix(Demande);
      const TableauResultatImprime t = LireTableauClasses(true, page.AvecNom);
      // Page numbers restart at 1 for each class or group.
      page.Page = 0;
      page.ParBandes(t, [&page](int32_t y) {
        // The grid and footer are closed first, then the average row is set half a pitch below the
        // closing line.
        page.Fermer();
        DessinerLigne(0, page.Droite(), y);
        page.RangeeMoyenne(y + page.R / 2);
      });
      if (k < e.E.Nombre) {
        TerminerPageImpression(0);
        ImprimerMarqueProduit();
      }
    }
  }
  MontrerFinApercu();
}

// Every class after the reserved first one that the request may print, as record numbers.
void ToutesLesClasses(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble) {
  // Used when the list is the subjects' one: the selection then names subjects, so it cannot limit
  // the classes.
  if (TableClasses == nullptr) return;
  PremierEnregistrement(TableClasses, 2);
  if (StatutTable > 0) EnregistrementSuivant(TableClasses, 2);
  for (; StatutTable > 0; EnregistrementSuivant(TableClasses, 2))
    if (ClasseVisible(Demande, NumeroEnregistrement(TableClasses))) AjouterElement(NumeroEnregistrement(TableClasses), Ensemble);
}

// Keeps the columns of the selected subjects' equivalences.
void GarderMatieresSelectionnees(const TDemandeImpression& Demande, TableauResultatImprime& Tableau) {
  // The selection holds subjects while the columns stand for equivalences, so the subjects are
  // translated first. Two selected subjects with the same equivalence keep one column.
  std::set<uint32_t> equivalences;
  if (TableMatieres != nullptr) {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    const TypeTableauIndices& s = Demande.Selection(ListeMatieres);
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(TableMatieres, s[i]);
      if (StatutTable == StatutTrouve) equivalences.insert(TableMatieres->MetaMatiere);
    }
  }
  // The marks are taken before filtering, since the column list itself is filtered and the rows
  // still need the original positions.
  std::vector<bool> garder;
  for (const ColonneResultatImprimee& c : Tableau.Colonnes) garder.push_back(equivalences.count(c.Equivalence) != 0);
  const auto filtrer = [&garder](auto& Valeurs) {
    // The counter restarts for each list and advances once per element tested. Marks yes, no, yes
    // on the values 12, 8, 15 leave 12 and 15. Elements beyond the marks are kept.
    std::size_t k = 0;
    std::erase_if(Valeurs, [&](const auto&) { return k < garder.size() && !garder[k++]; });
  };
  filtrer(Tableau.Colonnes);
  for (LigneResultatImprimee& l : Tableau.Lignes) filtrer(l.Valeurs);
}

void MoteurTableauClasses(const TDemandeImpression& Demande, uint8_t Liste) {
  // Unlike the per-class engine, this one puts the whole scope into a single table: the set holds
  // record numbers, not index positions, and goes to one calculation.
  const bool groupes = Liste == ListeGroupes, matieres = Liste == ListeMatieres;
  PageResultats page;
  page.Genre = GenreTableau::Classes;
  page.v = Variante();
  CommencerTravail(P().Portrait[page.v]);
  FinTravail fin;
  page.MiseEnPage();
  ImprimerMarqueProduit();
  EnsembleLibere e;
  if (groupes)
    Collecter(Demande, TableGroupes, Liste, false, e.E);
  else if (matieres)
    ToutesLesClasses(Demande, e.E);
  else
    Collecter(Demande, TableClasses, Liste, false, e.E);
  {
    VueImpressionClasses vue;
    ContexteImpressionResultatsClasse.Services.AvecSousServices = Demande.AvecSousServicesResultats;
    CalculerResultatsClasse(groupes ? 4 : 3, e.E);
    ContexteImpressionResultatsClasse.ColonneTri = Demande.ColonneTriResultatsClasses;
    TrierResultatsClasse();
    PreterChoix(Demande);
    TableauResultatImprime t = LireTableauClasses(false, false);
    // Only columns are taken out; the row averages and the overall average stay as they were read.
    if (matieres && Demande.Choix == ChoixSelection) GarderMatieresSelectionnees(Demande, t);
    page.Page = 0;
    page.ParBandes(t, [&page](int32_t y) {
      // The average row is printed before the page is closed, so it stands inside the grid, one
      // pitch under the closing line.
      DessinerLigne(0, page.Droite(), y);
      page.RangeeMoyenne(y + page.R);
      page.Fermer();
    });
  }
  MontrerFinApercu();
}

// The teacher engine's own view is current while the switch is in force; the previous views
// are kept to be put back.
bool ContexteImpressionProfesseurActif = false;
std::optional<GardeResultatsProfesseur> ContexteProfesseurPrecedent;
std::optional<GardeLignesServices> ColonnesProfesseurPrecedentes;

void RestaurerContexteResultatsProfesseur() {
  // Without an active switch there is nothing to undo, so calling it twice does no harm. The
  // engine's view is emptied while it is still current; only then do the resets bring the previous
  // rows and columns back.
  if (!ContexteImpressionProfesseurActif) return;
  ViderResultatsProfesseur();
  ContexteProfesseurPrecedent.reset();
  ColonnesProfesseurPrecedentes.reset();
  ContexteImpressionProfesseurActif = false;
}

void UtiliserContexteImpressionProfesseur() {
  // The engine switches once per teacher. Undoing the former switch first empties the last
  // teacher's results and makes sure the view saved below is the screen's, not the engine's own.
  RestaurerContexteResultatsProfesseur();
  ContexteProfesseurPrecedent.emplace(&ContexteImpressionResultatsProfesseur);
  ColonnesProfesseurPrecedentes.emplace(&ContexteImpressionResultatsProfesseur.Services);
  ContexteImpressionProfesseurActif = true;
}

// Puts the previous views back on every exit of the engine.
struct GardeContexteImpressionProfesseur {
  GardeContexteImpressionProfesseur() = default;
  // Created before the first switch; if no teacher was printed the restore finds nothing active.
  ~GardeContexteImpressionProfesseur() { RestaurerContexteResultatsProfesseur(); }
  GardeContexteImpressionProfesseur(const GardeContexteImpressionProfesseur&) = delete;
  GardeContexteImpressionProfesseur& operator=(const GardeContexteImpressionProfesseur&) = delete;
};

// The leading shown columns of index 1 of the current teacher view.
uint32_t NombreColonnesAffichees() {
  const TypeResultatsProfesseur& c = ContexteImpressionResultatsProfesseur;
  if (c.Services.Lignes == nullptr) return 0;
  const uint32_t colonnes = NombreColonnesResultatsProfesseur();
  // Stops at the first column that is hidden or cannot be reached: shown, shown, hidden, shown
  // gives 2. The column position is moved.
  for (uint32_t i = 1; i <= colonnes; ++i)
    if (!AllerColonneResultatsProfesseur(i) || c.Services.Lignes->Affichee == 0) return i - 1;
  return colonnes;
}

// The widest of "Moyenne" and the row names at that height; the current row and height are kept.
int32_t LargeurNomsResultatsProfesseurs(int32_t Hauteur) {
  const int32_t avant = HauteurPoliceImprimante();
  AppliquerHauteurPolice(std::max(Hauteur, 1));
  int32_t largeur = LargeurTexte(TexteMoyenne());
  if (TypeResultatsProfesseur& c = ContexteImpressionResultatsProfesseur; c.Lignes != nullptr) {
    TPile pile;
    GardePosition garde(c.Lignes, pile);
    for (uint32_t p = 1; p <= NombreLignesResultatsProfesseur(); ++p)
      if (AllerLigneResultatsProfesseur(p))
        largeur = std::max(largeur, LargeurTexte(c.Lignes->Nom.EnQString()));
  }
  AppliquerHauteurPolice(avant);
  return largeur;
}

// The current teacher view as printed: his classes against the shown equivalences.
TableauResultatImprime LireTableauProfesseur() {
  TableauResultatImprime t;
  TypeResultatsProfesseur& c = ContexteImpressionResultatsProfesseur;
  GardePosition gardeMeta(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  const uint32_t affichees = NombreColonnesAffichees();
  for (uint32_t i = 1; i <= affichees; ++i) {
    // The result needs no test: the count just made has reached these same columns.
    AllerColonneResultatsProfesseur(i);
    const TypeLigneServiceResultat l = *c.Services.Lignes;
    ColonneResultatImprimee col;
    col.Moyenne = l.MoyenneColonne;
    col.Equivalence = l.Equivalence;
    if (TableMetaMatieres != nullptr) {
      AllerAEnregistrement(TableMetaMatieres, l.Equivalence);
      if (StatutTable == StatutTrouve) NomMetaMatiere(col.Titre);
    }
    t.Colonnes.push_back(col);
  }
  for (uint32_t p = 1; p <= NombreLignesResultatsProfesseur(); ++p) {
    if (!AllerLigneResultatsProfesseur(p)) continue;
    LigneResultatImprimee l;
    l.Nom = c.Lignes->Nom.EnQString();
    l.Moyenne = c.Lignes->Moyenne;
    // The same index range as the columns above, so the values line up with their titles.
    for (uint32_t i = 1; i <= affichees; ++i) l.Valeurs.push_back(ValeurResultatProfesseur(i));
    t.Lignes.push_back(std::move(l));
  }
  t.Moyenne = c.MoyenneGenerale;
  return t;
}

// The teacher engine's page, drawn as the class tables are.
PageResultats PageProfesseurs;

void PreparerPageResultatsProfesseurs() {
  // The page scheme outlives the job, so it starts again from defaults; a page number, table
  // pointer or shading left by an earlier print would otherwise carry over.
  PageProfesseurs = PageResultats{};
  PageProfesseurs.Genre = GenreTableau::Professeurs;
  PageProfesseurs.v = Variante();
  PageProfesseurs.MiseEnPage();
}

void ImprimerEnTeteResultatsProfesseurs() { PageProfesseurs.EnTete(); }

void ImprimerTitresColonnesResultatsProfesseurs() { PageProfesseurs.TitresColonnes(); }

// The page header and the column titles; the first row position.
int32_t ImprimerEnTeteTableauResultatsProfesseurs() {
  PageResultats& page = PageProfesseurs;
  PolicePage(page.u);
  // With a table set, its own names and values decide the widths; without one, the current view's
  // names and shown columns do. Either way this precedes the titles, which read the geometry.
  page.g = page.Tableau != nullptr ? page.Mesurer(*page.Tableau)
                                   : CalculerGeometrieResultats(page.u, page.W, page.Y0, LargeurNomsResultatsProfesseurs(page.u),
                                                                NombreColonnesAffichees(), 16, 2);
  QStringList noms;
  if (page.Tableau != nullptr)
    for (const LigneResultatImprimee& l : page.Tableau->Lignes) noms << l.Nom;
  page.Noms.Fixer(noms);
  ImprimerEnTeteResultatsProfesseurs();
  PolicePage(page.u);
  ImprimerTitresColonnesResultatsProfesseurs();
  PolicePage(page.u);
  return page.g.Yh;
}

void ImprimerLigneResultatsProfesseurs(int32_t y, const LigneResultatImprimee& Ligne) { PageProfesseurs.Rangee(y, Ligne); }

void ImprimerLigneMoyenneResultatsProfesseurs(int32_t y) { PageProfesseurs.RangeeMoyenne(y); }

void ImprimerGrilleResultatsProfesseurs() { PageProfesseurs.Grille(); }

void ImprimerPiedDePageResultatsProfesseurs() { PageProfesseurs.PiedDePage(); }

// One page after another: product mark, title height, page and column headers.
int32_t NouvellePageResultatsProfesseurs() {
  // The caller must have drawn the grid and footer of the page being ended.
  TerminerPageImpression(0);
  ImprimerMarqueProduit();
  PolicePage(PageProfesseurs.T);
  return ImprimerEnTeteTableauResultatsProfesseurs();
}

// The teacher's rows, a new page when the bottom is near; y after the last row.
int32_t ImprimerLignesResultatsProfesseurs(int32_t y) {
  // A reference, not a copy: a page break recalculates the geometry inside the shared page, and
  // the test against Yh below must see the new value.
  const PageResultats& page = PageProfesseurs;
  for (const LigneResultatImprimee& l : page.Tableau->Lignes) {
    if (y >= page.H - 3 * page.u) {
      ImprimerGrilleResultatsProfesseurs();
      ImprimerPiedDePageResultatsProfesseurs();
      y = NouvellePageResultatsProfesseurs();
    }
    if (y == page.g.Yh) y = page.g.Yh + page.R;
    PolicePage(page.u);
    ImprimerLigneResultatsProfesseurs(y, l);
    y += page.R;
  }
  return y;
}

}  // namespace

GeometrieResultats CalculerGeometrieResultats(int32_t u, int32_t W, int32_t Y0, int32_t LargeurNoms, uint32_t Colonnes,
                                              int Lettres, int Diviseur, const QString& Valeur) {
  GeometrieResultats g;
  // Guards the later work against a zero unit; the legible floor is capped at u so that the search
  // for a height starts at or above its end.
  u = std::max(u, 1);
  const int32_t plancher = std::min(HauteurPlancherImprimee(), u);
  g.n = static_cast<int32_t>(Colonnes) + 2;
  // The names want their longest text plus u, but are only assured of a quarter of the width. With
  // W = 1000, u = 10 and names of 300, they want 310 and are assured of 250.
  const int32_t voulue = LargeurNoms + u, minimum = std::min(voulue, W / 4);
  // A first estimate of the pitch decides the title height. With those figures, a divisor of 2 and
  // 12 columns it is 31, so the titles stay at 10; with 50 columns it is 7, and they are lowered
  // to 7 or to the floor if that is higher.
  const int32_t grossiere = ((W - minimum) / Diviseur) / g.n;
  const int32_t bande = grossiere < u ? std::max(grossiere, plancher) : u;
  // The title band measured at the values' height when they are lowered: its slant leaves them room.
  const auto pente = [&](int32_t Hauteur) {
    AppliquerHauteurPolice(std::min(bande, Hauteur));
    return LargeurTexte(QString(Lettres, u'A')) + u;
  };
  // A value right-aligned u / 2 before its cell's end, a blank clear of the line before it.
  const QString mesure = u' ' + Valeur;
  const auto colonne = [&](int32_t Hauteur) {
    AppliquerHauteurPolice(Hauteur);
    return LargeurTexte(mesure) + u / 2;
  };
  // Lowers the values one step at a time until the average and value columns, the slanted band and
  // the assured names fit. At the floor it stops even if they do not, and the caller then splits
  // the columns into bands. The product is taken in 64 bits so that many columns cannot overflow
  // it.
  int32_t h = u;
  while (h > plancher && static_cast<int64_t>(g.n - 1) * colonne(h) > W + u - pente(h) - minimum) --h;
  g.fh = h;
  g.Bande = g.Pente = pente(h);
  g.Yh = Y0 + g.Bande;
  // The last slanted title leans out to the right by the band's width, so the grid has to end that
  // much earlier.
  const int32_t place = W + u - g.Pente;
  const int32_t c = colonne(h);
  // How many table columns hold on a page, with one place taken off for the averages. With 800 of
  // room, 250 for the names and 50 per column: 550 / 50 - 1 = 10. At least 1 is given when there
  // are columns, so the bands advance; a table without columns gives 0.
  g.Colonnes = std::min<uint32_t>(Colonnes, static_cast<uint32_t>(std::max((place - minimum) / c - 1, 1)));
  // The names take what the value columns leave, between the assured and the wanted width. With
  // 800 of room and 11 columns of 45 there remain 305 of the 310 wanted.
  g.nw = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(voulue, place - static_cast<int64_t>(g.n - 1) * c), minimum));
  // The rest is shared equally: (800 - 305) / 11 = 45.
  g.cw = std::max((place - g.nw) / (g.n - 1), 1);
  AppliquerHauteurPolice(u);
  const int32_t large = LargeurTexte(mesure) + u;
  // When the columns are wider than a full-height value needs, they are narrowed and empty ones
  // fill the page. With W = 1000, names of 310, a slant of 90 and a pitch of 60, n becomes 600 /
  // 60 + 1 = 11 even if the table has only 3 columns.
  if (large < g.cw) {
    g.cw = large;
    g.n = std::max((W - g.nw - g.Pente) / g.cw + 1, static_cast<int32_t>(Colonnes) + 2);
  }
  AppliquerHauteurPolice(g.fh);
  return g;
}

void MoteurResultatsClasses(const TDemandeImpression& Demande) {
  const uint8_t liste = Demande.Liste;
  // A list that is none of these three prints nothing and starts no job.
  if (liste != ListeClasses && liste != ListeGroupes && liste != ListeMatieres) return;
  // The engines walk both tables to collect and print; these guards put the user's current class
  // and group back.
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  // Subjects go into one table of classes. Otherwise there is one table per class or group when
  // the variant prints the students' grades or fewer than two classes are selected, and a single
  // comparative table in the remaining case.
  if (liste == ListeMatieres)
    MoteurTableauClasses(Demande, liste);
  else if (P().NoteDesEleves[Variante()] != 0 || Demande.Selection(ListeClasses).Nombre < 2)
    MoteurParClasse(Demande, liste);
  else
    MoteurTableauClasses(Demande, liste);
}

void ImprimerResultatsClasses(const TDemandeImpression& Demande) { Patienter(MoteurResultatsClasses, Demande); }

// The scope of the teacher list, as positions in the teachers' name index.
bool CollecterProfesseursAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index) {
  // Index tells the caller which index the collected positions belong to; they mean nothing in
  // another one. The set stays empty for a list other than the teachers'.
  Index = 2;
  if (Demande.Liste == ListeProfesseurs) Collecter(Demande, TableProfesseurs, ListeProfesseurs, true, Ensemble);
  return Ensemble.Nombre != 0;
}

void MoteurResultatsProfesseurs(const TDemandeImpression& Demande) {
  const uint8_t variante = Variante();
  CommencerTravail(P().Portrait[variante]);
  FinTravail fin;
  PreparerPageResultatsProfesseurs();
  PageResultats& page = PageProfesseurs;
  ImprimerMarqueProduit();
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  EnsembleLibere e;
  uint8_t index = 2;
  CollecterProfesseursAImprimer(Demande, e.E, index);
  {
    GardeContexteImpressionProfesseur garde;
    // Tells whether a page is open. The footer of a page is held back until the next band or
    // teacher needs a new one, or until the loop is over.
    bool entame = false;
    for (uint32_t k = 1; k <= e.E.Nombre; ++k) {
      TraiterMessagesEnAttente();
      // "Interrompre" stops before the next teacher, as the preview's buttons do.
      if (!ImpressionAPoursuivre()) break;
      AllerAPosition(TableProfesseurs, index, e.E[k]);
      if (StatutTable <= 0) continue;
      const uint32_t professeur = NumeroEnregistrement(TableProfesseurs);
      page.Precision = Traduire("KalPrResProfesseur", u"Professeur : "_s) + TableProfesseurs->Nom.EnQString();
      // Must come before the calculation, which fills whatever teacher view is current.
      UtiliserContexteImpressionProfesseur();
      EnsembleLibere ids;
      AjouterElementEnFin(professeur, ids.E);
      CalculerResultatsProfesseur(ids.E);
      ContexteImpressionResultatsProfesseur.ColonneTri = Demande.ColonneTriResultatsProfesseur;
      TrierResultatsProfesseur();
      const TableauResultatImprime t = LireTableauProfesseur();
      // Each band of columns that holds on a page from a new page.
      for (const TableauResultatImprime& bande : page.Bandes(t)) {
        page.Tableau = &bande;
        int32_t y = 0;
        if (entame) {
          ImprimerPiedDePageResultatsProfesseurs();
          y = NouvellePageResultatsProfesseurs();
        } else {
          // Reset for the first page only, so the numbers run on from one teacher to the next.
          page.Page = 0;
          PolicePage(page.T);
          y = ImprimerEnTeteTableauResultatsProfesseurs();
        }
        entame = true;
        page.Fond = P().SansFondAlterne[variante] != 0 ? 2 : 1;
        y = ImprimerLignesResultatsProfesseurs(y);
        // The closing line, the average row and then the grid, which encloses them; the footer
        // waits for the next page or for the end.
        DessinerLigne(0, page.Droite(), y);
        y += page.R;
        PolicePage(page.u);
        ImprimerLigneMoyenneResultatsProfesseurs(y);
        ImprimerGrilleResultatsProfesseurs();
      }
      page.Tableau = nullptr;
    }
    // The last open page still lacks its footer; with no teacher printed there is none to close.
    if (entame) ImprimerPiedDePageResultatsProfesseurs();
  }
  MontrerFinApercu();
}

void ImprimerResultatsProfesseurs(const TDemandeImpression& Demande) { Patienter(MoteurResultatsProfesseurs, Demande); }
