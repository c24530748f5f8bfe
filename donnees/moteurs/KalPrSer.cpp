/*
 * Prints tables of services, one run per request. ImprimerServices runs MoteurServices under the
 * wait window; the engine gets its documents as index positions from ListerDocumentsServices, then
 * for each one moves to its record, computes and sorts the services list and hands the rows to
 * PageServices, which draws headers, column titles, cells and footers. The parts communicate
 * largely through shared state: the current record of the global tables, StatutTable after each
 * move, and the current print font, which text measures depend on. A document's record must
 * therefore be reached before its list is computed, and the page laid out before anything is
 * drawn.
 */
#include "KalPrSer.h"

#include "KalPrChoix.h"
#include "Kalprutl.h"

#include "KalAffService.h"
#include "KalClasse.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalParametresImpression.h"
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

using namespace Qt::StringLiterals;
using namespace Kalprutl;

namespace {

// These values are compared with the request's Liste, and also serve as the genre given to
// CalculerListeServices and as the row of ColonnesTriServices, where 0 stands for any other list.
enum : uint8_t { ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

bool ListeDeServices(uint8_t Liste) {
  return Liste == ListeProfesseurs || Liste == ListeClasses || Liste == ListeGroupes;
}

// Adds the index positions of the records after the first one that have a service.
template <class T>
void AvecServices(T* Table, uint32_t (*NombreServicesCourant)(), TypeTableauIndices& Ensemble) {
  // Leaves Ensemble unchanged when the table is absent, so the caller sees an empty set rather
  // than an error.
  if (Table == nullptr) return;
  // The walk and the stored positions both use index 2; ListerDocumentsServices reports that
  // number in Index so that the positions are later read back in the same order.
  PremierEnregistrement(Table, 2);
  if (StatutTable > 0) EnregistrementSuivant(Table, 2);
  for (; StatutTable > 0; EnregistrementSuivant(Table, 2))
    if (NombreServicesCourant() > 0) AjouterElement(PositionDansIndex(Table, 2), Ensemble);
}

// Fixes the argument so that the count fits the plain function pointer AvecServices takes; like
// the other counts passed there, it works on the current record.
uint32_t ServicesDeLaClasse() { return NombreServicesDeLaClasse(false); }

// Turns the selected record numbers into positions in index 1, in the order of the selection. A
// record that can no longer be found is left out, so the result may be shorter than the selection.
template <class T>
void Selectionnes(T* Table, const TypeTableauIndices& s, TypeTableauIndices& Ensemble) {
  if (Table == nullptr) return;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(Table, s[i]);
    if (StatutTable == StatutTrouve) AjouterElement(PositionDansIndex(Table, 1), Ensemble);
  }
}

// The page of the engine: geometry and the page parts.
struct PageServices {
  uint8_t Variante = 0;
  uint8_t Liste = 0;  // the resource list of the documents
  int32_t T = 0, x0 = 0, yEnTete = 0, xDroite = 0, yBas = 0, hTitre = 0, hLigne = 0;
  int32_t yTitresColonnes = 0, yCadre = 0, yCorps = 0, hRangee = 0;
  int32_t Page = 0;
  QString Nom;  // the current document's
  std::vector<int32_t> Largeurs;

  // Derives every measure from T, the font size known only once PreparerPage has run. With T = 40
  // the titles' line is at 160 + 60 = 220, the frame starts at 260, the first row at 300, and a
  // row is 48 high.
  void MiseEnPage() {
    const TypeParametresImpressionServices& r = ParametresImpressionServices;
    const uint8_t v = Variante;
    PreparerPage(r.MargeGauche[v], r.MargeHaut[v], r.MargeDroite[v], r.MargeBas[v], r.TailleStandard[v],
                 r.NomDuFont[v].EnQString(), r.PiedDePage[v].EnQString());
    T = TaillePolice;
    x0 = 0;
    yEnTete = 0;
    xDroite = LargeurUtile;
    yBas = HauteurUtile;
    hTitre = 3 * T / 2;
    hLigne = T;
    yTitresColonnes = 4 * T + 3 * T / 2;
    yCadre = yTitresColonnes + T;
    yCorps = yCadre + T;
    hRangee = 6 * T / 5;
    Largeurs = LargeursColonnesServices(v, LargeurUtile, T);
  }

  // Counts the page, then prints the date and page number in small type and the centred title. The
  // title names the document only with separate printing, so Nom must be set before the call.
  void EnTete() {
    ++Page;
    const QString page = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                         Traduire("WinPrAb2Page", u"Page :"_s) + u' ' + QString::number(Page);
    PolicePage(2 * T / 3, false);
    ImprimerLigneEnTete(x0, xDroite - x0, yEnTete, QString(), page);
    const TypeParametresImpressionServices& r = ParametresImpressionServices;
    QString titre = r.TitreDePage[Variante].EnQString();
    if (r.ImpressionSeparee[Variante] != 0) {
      switch (Liste) {
        case ListeProfesseurs: titre += Traduire("KalPrSerDuProfesseur", u" du Professeur "_s) + Nom; break;
        case ListeClasses: titre += Traduire("KalPrSerDeLaClasse", u" de la Classe "_s) + Nom; break;
        case ListeGroupes: titre += Traduire("KalPrSerDuGroupe", u" du Groupe "_s) + Nom; break;
        default: break;
      }
    }
    // The title starts at hTitre and loses one unit of height at a time until it fits the usable
    // width; the test on h ends the loop if no size fits.
    int32_t h = hTitre;
    PolicePage(h, false);
    while (h > 0 && LargeurTexte(titre) > LargeurUtile) PolicePage(--h, false);
    ImprimerTexte(x0 + (xDroite - x0 - LargeurTexte(titre)) / 2, 2 * T, titre);
  }

  // A title wider than its column goes over as many lines as its words need (two or three
  // titles of the table), the last one on the titles' line and the others above it, cut after a
  // word; a line that still does not fit is written smaller, down to the legible floor. Nothing
  // is cut off.
  void TitreColonne(int32_t Largeur, int32_t X, const QString& Titre) {
    QStringList lignes;
    for (const QString& mot : Titre.split(u' ', Qt::SkipEmptyParts)) {
      // Words are packed greedily: a word joins the last line if the result still fits, else it
      // opens a new one. The first word always opens a line, even when it is wider than the
      // column.
      const QString essai = lignes.isEmpty() ? QString() : lignes.back() + u' ' + mot;
      if (!lignes.isEmpty() && LargeurTexte(essai) <= Largeur)
        lignes.back() = essai;
      else
        lignes << mot;
    }
    if (lignes.isEmpty()) return;
    const auto n = static_cast<int32_t>(lignes.size());
    for (int32_t i = 0; i < n; ++i) {
      ReduirePoliceAuPlancher(lignes[i], Largeur);
      // Lines are stacked upwards from the titles' line: with two lines, the first is one T higher
      // and the second on the line itself.
      ImprimerTexte(X, yTitresColonnes - (n - 1 - i) * T, lignes[i]);
      // Undoes any reduction made for this line, so that the next line and the next column are
      // measured at the normal size.
      PolicePage(hLigne, true);
    }
  }

  // Draws the frame, the titles and the left edge of each column, the number of widths choosing
  // between the five and six title tables. It must come last in a page's opening, because it
  // leaves the font in which the rows are measured and printed.
  void TitresColonnes() {
    static const char* const Cinq[5][2] = {{"KalPrSerMatiere", "Matière"},
                                          {"KalPrSerClasseGroupe", "Classe>Groupe"},
                                          {"KalPrSerProfesseur", "Professeur"},
                                          {"KalPrSerNbDev", "Nb. dev."},
                                          {"KalPrSerCoefMoyGen", "Coef. moy. gén."}};
    static const char* const Six[6][2] = {{"KalPrSerMatiere", "Matière"},
                                         {"KalPrSerClasseGroupe", "Classe>Groupe"},
                                         {"KalPrSerProfesseur", "Professeur"},
                                         {"KalPrSerCoefMoyGen", "Coef. moy. mat."},
                                         {"KalPrSerNbDev", "Nb. dev."},
                                         {"KalPrSerCoefMoyGen", "Coef. moy. gén."}};
    PolicePage(hLigne, false);
    DessinerRectangle(x0, yCadre, LargeurUtile, yBas);
    PolicePage(hLigne, true);
    int32_t x = x0;
    for (std::size_t c = 0; c < Largeurs.size(); ++c) {
      const auto& titre = Largeurs.size() == 6 ? Six[c] : Cinq[c];
      TitreColonne(Largeurs[c] - T / 2, x + T / 2, Traduire(titre[0], QString::fromUtf8(titre[1])));
      AllerA(x, yCadre);
      TracerVers(x, yBas);
      x += Largeurs[c];
    }
    PolicePage(T, false);
  }

  void Debut() {
    PolicePage(hTitre, false);
    EnTete();
    TitresColonnes();
  }

  void PiedDePage() {
    ImprimerPiedDePage(ParametresImpressionServices.PiedDePage[Variante].EnQString(), x0, xDroite);
  }

  // One cell at (x, y); Nombre counts its lines when it takes more than one.
  void CelluleMultiLigne(int32_t y, int32_t& Nombre, const QString& Texte, int32_t Pas, int32_t x, int32_t Largeur) {
    if (LargeurTexte(Texte) <= Largeur) {
      ImprimerTexte(x, y, Texte);
      return;
    }
    QString reste = Texte, ligne;
    // Each pass takes one piece off reste and prints it one Pas lower: three pieces land at y, y +
    // Pas and y + 2 * Pas and add 3 to Nombre. A text that fits returns earlier and leaves Nombre
    // as it was.
    for (int32_t k = 0; !reste.isEmpty(); ++k) {
      const QString avant = reste;
      CouperTexteAuxVirgules(reste, ligne, Largeur);
      ImprimerTexte(x, y + k * Pas, ligne);
      ++Nombre;
      // A piece too wide for the column is cut and lost: the rest never stays as it was.
      if (reste == avant) break;
    }
  }

  // Prints one row across the columns. It may move the caller's y down for a separator, and raises
  // Lignes to the tallest cell's line count, from which the caller works out the next row's y.
  void LigneService(const TypeLigneService ligne, int32_t& y, int32_t Pas, int32_t& Lignes, bool& Entamee) {
    // A rule separates a main line from what is above it, but not at the top of a page, where
    // Entamee is still false. Secondary lines get no rule and are indented by two spaces instead.
    if (ligne.LignePrincipale != 0 && Entamee) {
      DessinerLigne(x0, xDroite, y);
      y += Pas;
    }
    Entamee = true;
    const bool six = Largeurs.size() == 6;
    const QString retrait = ligne.LignePrincipale != 0 ? QString() : u"  "_s;
    int32_t x = x0;
    for (std::size_t c = 0; c < Largeurs.size(); ++c) {
      QString t;
      bool droite = true;
      {
        // Puts the services list back on its saved position after each cell, so that building one
        // column's text cannot change the row the next column reads.
        GardePosition garde(EmpilerPositionListeServices, DepilerPositionListeServices);
        if (c < 3) {
          droite = false;
          if (c == 0) TexteServiceMatiere(t);
          if (c == 1) TexteServiceEleve(false, t);
          if (c == 2) TexteServiceProfesseur(t);
          t = retrait + t;
        } else if (six && c == 3) {
          // With six columns, column 3 is the subject coefficient, 4 the number of tests and 5 the
          // general coefficient; with five, the first is absent and the other two are columns 3
          // and 4.
          TexteServiceCoefficientMatiere(ligne, t);
        } else if (c == Largeurs.size() - 2) {
          TexteServiceNombreDevoirs(ligne, t);
        } else {
          TexteServiceCoefficientGeneral(ligne, t);
        }
      }
      // Figures are right-aligned with a margin of T rounded down to even, names left-aligned at
      // half of T. With T = 41, a text 60 wide in a column of 200 starts at x + 100.
      const int32_t xt = droite ? x + Largeurs[c] - LargeurTexte(t) - (T - T % 2) : x + T / 2;
      int32_t nombre = 0;
      CelluleMultiLigne(y, nombre, t, Pas, xt, Largeurs[c]);
      Lignes = std::max(Lignes, nombre);
      x += Largeurs[c];
    }
  }
};

}  // namespace

// Shares the width L in fifteenths or eighteenths, the last column taking what the division
// leaves. For L = 1510 in variants 0 and 1, w is 100 and the widths are 400, 400, 400, 100 and 210
// before the adjustment below.
std::vector<int32_t> LargeursColonnesServices(uint8_t Variante, int32_t L, int32_t T) {
  std::vector<int32_t> l;
  if (Variante <= 1) {
    const int32_t w = L / 15;
    l = {4 * w, 4 * w, 4 * w, w, L - 13 * w};
  } else {
    const int32_t w = L / 18;
    l = {5 * w, 5 * w, 5 * w, w, w, L - 17 * w};
  }
  // For a column of non-zero width, the addition and subtraction cancel out when T is even and
  // leave one pixel more when T is odd: with T = 41, 400 becomes 441, then 401.
  for (int32_t& c : l) {
    c += T;
    if (c > T - T % 2) c -= 2 * (T / 2);
  }
  return l;
}

// Fills Ensemble, which the caller must have initialised, and sets Index to the index its
// positions belong to: 2 when everything is printed, 1 for a selection. Returns false when there
// is nothing to print or the request comes from another tab.
bool ListerDocumentsServices(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index) {
  ViderEnsemble(Ensemble);
  Index = 1;
  if (Demande.Onglet != OngletServices) return false;
  const uint8_t liste = Demande.Liste;
  if (Demande.Choix == ChoixTout) {
    Index = 2;
    // Any other list yields at most one document, carried by a class record. That record only
    // makes the engine run once: NomDocumentServices ignores its position and the list is computed
    // without any resource.
    if (!ListeDeServices(liste)) {
      if (TableClasses == nullptr) return false;
      PremierEnregistrement(TableClasses, 2);
      if (StatutTable > 0) EnregistrementSuivant(TableClasses, 2);
      if (StatutTable > 0) AjouterElement(PositionDansIndex(TableClasses, 2), Ensemble);
    } else if (TableServices != nullptr) {
      if (liste == ListeProfesseurs) AvecServices(TableProfesseurs, NombreServicesDuProfesseur, Ensemble);
      if (liste == ListeClasses) AvecServices(TableClasses, ServicesDeLaClasse, Ensemble);
      if (liste == ListeGroupes) AvecServices(TableGroupes, NombreServicesDuGroupe, Ensemble);
    }
  } else {
    if (!ListeDeServices(liste)) {
      const TypeTableauIndices& s = Demande.Selection(ListeClasses);
      if (TableClasses != nullptr && s.Nombre > 0) {
        AllerAEnregistrement(TableClasses, s[1]);
        if (StatutTable == StatutTrouve) AjouterElement(PositionDansIndex(TableClasses, 1), Ensemble);
      }
    }
    if (liste == ListeProfesseurs) Selectionnes(TableProfesseurs, Demande.Selection(liste), Ensemble);
    if (liste == ListeClasses) Selectionnes(TableClasses, Demande.Selection(liste), Ensemble);
    if (liste == ListeGroupes) Selectionnes(TableGroupes, Demande.Selection(liste), Ensemble);
  }
  return Ensemble.Nombre > 0;
}

// Besides giving the name, leaves the table on the document's record, which MoteurServices then
// reads with NumeroEnregistrement. Nom stays empty when the position is not found, and for the
// other lists.
void NomDocumentServices(uint8_t Liste, uint8_t Index, uint32_t Position, QString& Nom) {
  Nom.clear();
  switch (Liste) {
    case ListeProfesseurs:
      AllerAPosition(TableProfesseurs, Index, Position);
      if (StatutTable > 0) Nom = TableProfesseurs->Nom.EnQString();
      break;
    case ListeClasses:
      AllerAPosition(TableClasses, Index, Position);
      if (StatutTable > 0) Nom = TableClasses->Nom.EnQString();
      break;
    case ListeGroupes:
      AllerAPosition(TableGroupes, Index, Position);
      if (StatutTable > 0) Nom = TableGroupes->Nom.EnQString();
      break;
    default:
      if (TableMatieres != nullptr) PremierEnregistrement(TableMatieres, 1);
      break;
  }
}

// Prints all the documents of the request. The guards restore the current records of the four
// tables on every exit, and nothing is sent to the printer when no document is found.
void MoteurServices(const TDemandeImpression& Demande) {
  const uint8_t liste = Demande.Liste;
  const uint8_t genre = ListeDeServices(liste) ? liste : 0;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  TypeTableauIndices documents;
  InitialiserEnsemble(documents);
  struct Liberer {
    TypeTableauIndices& E;
    ~Liberer() { LibererEnsemble(E); }
  } liberer{documents};
  uint8_t index = 1;
  if (!ListerDocumentsServices(Demande, documents, index)) return;
  const uint32_t n = documents.Nombre;
  std::vector<uint32_t> positions;
  for (uint32_t i = 1; i <= n; ++i) positions.push_back(documents[i]);

  PageServices p;
  // The variant indexes the arrays of the print parameters, hence the cap at 3.
  p.Variante = std::min<uint8_t>(VarianteServices, 3);
  p.Liste = liste;
  const bool separee = ParametresImpressionServices.ImpressionSeparee[p.Variante] != 0;
  OrienterImprimante(ParametresImpressionServices.Portrait[p.Variante]);
  Imprimante.Title.clear();
  ListeServicesPropre imprimee;
  CommencerImpression();
  // Declared right after the start of printing, so that the job is ended however the function is
  // left.
  struct Fin {
    ~Fin() { TerminerImpression(1); }
  } fin;
  p.MiseEnPage();
  ImprimerMarqueProduit();
  // The first document's name is needed before the first page opens, since the header may print
  // it.
  NomDocumentServices(liste, index, positions[0], p.Nom);
  p.Debut();
  // entamee tells whether the current page already has a row, imprime whether any row has been
  // printed since the start, and termine whether the last page has already been closed.
  bool entamee = false, imprime = false, termine = false;
  int32_t y = p.yCorps;
  // Step to the next page; the extra pass ends the last one instead.
  auto changerPage = [&](bool Dernier) {
    // The first row of the new page must not draw a separator above itself.
    entamee = false;
    p.PiedDePage();
    if (p.Page > 1) ApercuSansZoom = 1;
    if (Dernier) {
      TerminerPageImpression(1);
      termine = true;
      return;
    }
    TerminerPageImpression(0);
    ImprimerMarqueProduit();
    p.Debut();
    y = p.yCorps;
  };
  // The pass n + 1 prints no rows. With two documents printed separately, pass 2 turns the page
  // and pass 3 closes the last one; printed together, pass 3 just leaves the loop.
  for (uint32_t d = 1; d <= n + 1 && !termine; ++d) {
    TraiterMessagesEnAttente();
    // Once printing is stopped, the remaining passes go by without doing anything.
    if (!ImpressionAPoursuivre()) continue;
    const bool extra = d == n + 1;
    // Comes before the page change so that the new header carries the new document's name; the
    // extra pass stays on the last document.
    NomDocumentServices(liste, index, positions[std::min(d, n) - 1], p.Nom);
    if (separee && imprime) changerPage(extra);
    if (extra) break;
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    // Takes the record NomDocumentServices has just reached. For genre 0 the set stays empty.
    if (genre != 0) AjouterElement(NumeroEnregistrement(genre == ListeProfesseurs ? static_cast<void*>(TableProfesseurs)
                                                         : genre == ListeClasses  ? static_cast<void*>(TableClasses)
                                                                                  : static_cast<void*>(TableGroupes)),
                                   ids);
    CalculerListeServices(genre, ids);
    LibererEnsemble(ids);
    // The second sort column comes from the request only for genre 0; the other lists pass a fixed
    // column name in its place.
    TrierListeServices(Demande.ColonnesTriServices[genre][0],
                       genre == 0 ? Demande.ColonnesTriServices[0][1] : QStringLiteral("ColServiceBidon"));
    const uint32_t lignes = NombreLignesServices();
    for (uint32_t r = 1; r <= lignes; ++r) {
      const int32_t pas = 2 * p.hRangee / 3;
      // Tested before each row, so a long document continues on a new page under the same name.
      // With T = 40 and yBas = 2000, the page turns as soon as y reaches 1920.
      if (y >= p.yBas - 2 * p.T) changerPage(false);
      AllerAPosition(imprimee.Liste.Lignes, 1, r);
      if (StatutTable <= 0) continue;
      int32_t nb = 1;
      p.LigneService(*imprimee.Liste.Lignes, y, pas, nb, entamee);
      // Each line beyond the first adds two thirds of a row: with T = 40, a row of three lines
      // takes 48 + 2 * 32 = 112.
      y += p.hRangee + (nb > 1 ? (nb - 1) * pas : 0);
      imprime = true;
    }
    // Closes the table under each document when they are separate, otherwise only under the last.
    if (separee || d == n) DessinerLigne(p.x0, p.xDroite, y);
  }
  // The closing page change has already printed the footer when termine is set.
  if (!termine) p.PiedDePage();
  DernierePageImprimee();
  MontrerDernierApercu();
}

// The wait message depends on whether the output goes to the printer. The engine is passed as a
// callback that refers to Demande, along with the number of copies.
void ImprimerServices(const TDemandeImpression& Demande) {
  PatienterImpression(VekCanvasDestination.SurImprimante()
                          ? Traduire("KalPrSerImpressionEnCours", u"Impression en cours ..."_s)
                          : Traduire("KalPrSerVeuillezTraitementEnCours", u"Traitement en cours ..."_s),
                      [&Demande] { MoteurServices(Demande); }, Demande.Copies);
}
