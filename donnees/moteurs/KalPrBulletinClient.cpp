/*
 * Prints comment sheets, one per service with a row per student, and spreads a long sheet over
 * several pages. The run turns the request into index positions, opens the print job, then builds
 * a service list of its own for each position and hands its main rows one by one to the sheet
 * drawing. A sheet puts its period and a fresh comment model in force, measures the names to set
 * the column widths, then draws header, rows and averages. The tables' current records and
 * StatutTable are shared state: a move sets the status that the next test reads, and guards put
 * the positions back.
 */
#include "KalPrBulletinClient.h"

#include "AjustementTexte.h"
#include "DemandeImpression.h"
#include "KalPrBul.h"
#include "Kalprutl.h"

#include "AjustementTexte.h"

#include "KalAffBulletinClient.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalGroupe.h"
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
#include <vector>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

namespace {

enum : uint8_t { ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4 };

// The engine's comment model, current while it lives; the tab's is put back after.
struct ModeleImprime {
  // Members are built in this order and destroyed in reverse, so the guard does not outlive the
  // model it points to.
  TypeBulletinClient Modele;
  GardeBulletinClient Garde{&Modele};
  ModeleImprime() = default;
  // The body runs before the members are destroyed: the model is emptied while the guard still
  // keeps it current, and only then does the guard let go.
  ~ModeleImprime() { ViderBulletinClient(); }
  ModeleImprime(const ModeleImprime&) = delete;
  ModeleImprime& operator=(const ModeleImprime&) = delete;
};

// The period in force for one sheet, put back after it.
struct PeriodeDeLaFeuille {
  // This initialiser runs before the constructor body, so it holds the old period and not the new
  // one.
  int32_t Precedente = PeriodeCourante;
  explicit PeriodeDeLaFeuille(int32_t Periode) { PeriodeCourante = Periode; }
  ~PeriodeDeLaFeuille() { PeriodeCourante = Precedente; }
  PeriodeDeLaFeuille(const PeriodeDeLaFeuille&) = delete;
  PeriodeDeLaFeuille& operator=(const PeriodeDeLaFeuille&) = delete;
};

// The notation type of a service: its class's, else its group's.
uint8_t TypeNotationService(const TypeService& s) {
  // A class number whose record is not found falls through to the group, and then to
  // TypeNotationCourant. The result is read before the guard's destructor puts the table position
  // back, so the caller's current class is kept.
  if (s.Classe != 0 && TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, s.Classe);
    if (StatutTable == StatutTrouve) return TableClasses->TypeNotation;
  }
  if (s.Groupe != 0 && TableGroupes != nullptr) {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, s.Groupe);
    if (StatutTable == StatutTrouve) return TableGroupes->TypeNotation;
  }
  return TypeNotationCourant;
}

// State of one run: Page and Feuilles run on from sheet to sheet, while Rubriques, Titre, Largeurs
// and Noms are set anew by Feuille. Service must be set, and that service's model calculated,
// before Feuille is called.
struct MoteurAppreciations {
  // H is the base font height, Hc that of the comments, W and Hh the useful width and height. m is
  // the shorter side of the page, so the fonts taken from it do not depend on the orientation: m =
  // 2048 gives 64 for titles and 32 for small text.
  int32_t H = 1, Hc = 1, W = 0, Hh = 0, m = 0, PoliceTitre = 1, PetitePolice = 1;
  int32_t Page = 0;
  int32_t Feuilles = 0;
  std::array<int32_t, 6> Largeurs{};
  uint8_t Rubriques = 0;
  uint32_t Service = 0;
  QString Titre;
  // The sheet's student names: a name still too long is cut where it parts from the others.
  TTextesColonne Noms;

  const TypeParametresImpressionAppreciations& R() const { return ParametresImpressionAppreciations; }

  void Initialiser() {
    const TypeParametresImpressionAppreciations& r = R();
    // Must come first: the font height and the useful area are read right after it.
    PreparerPage(r.MargeGauche[0], r.MargeHaut[0], r.MargeDroite[0], r.MargeBas[0], r.TailleStandard[0],
                 r.NomDuFont[0].EnQString(), r.PiedDePage[0].EnQString());
    H = std::max(TaillePolice, 1);
    // The comment font keeps the ratio of the two size settings: with H at 40 and sizes 10 and 8,
    // Hc is 40 * 8 / 10 = 32. A standard size of 0 would be a division by zero, so H serves for
    // both then.
    Hc = r.TailleStandard[0] > 0 ? std::max(H * r.TailleCommentaires[0] / r.TailleStandard[0], 1) : H;
    W = LargeurUtile;
    Hh = HauteurUtile;
    m = std::min(Imprimante.PageWidth(), Imprimante.PageHeight());
    PoliceTitre = std::max(m / 32, 1);
    PetitePolice = std::max(m / 64, 1);
  }

  // The left edge of column c is the sum of the widths before it: widths of 600, 200 and 200 put
  // column 3 at 1000. A hidden rubric is 0 wide and shifts nothing.
  int32_t Gauche(int c) const {
    int32_t x = 0;
    for (int i = 0; i < c; ++i) x += Largeurs[static_cast<std::size_t>(i)];
    return x;
  }
  // The first three columns are fixed; bit c - 3 decides for the others, so Rubriques = 5 shows
  // columns 3 and 5 and hides 4.
  bool Affichee(int c) const { return c < 3 || ((Rubriques >> (c - 3)) & 1) != 0; }

  // Draws the page's header, frame and column titles and leaves the base font set for the rows. It
  // reads Titre, Largeurs and Rubriques, so Feuille has to fill them first.
  void EnTete() {
    ++Page;
    PolicePage(2 * H / 3, false);
    const QString date = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                         Traduire("KalPrBulletinClientPage", u"Page :"_s) + u' ' + QString::number(Page);
    ImprimerLigneEnTete(0, W, 0, QString(), date);
    const QString appreciations = Traduire("KalPrBulletinClientAppreciation", u"APPRECIATIONS"_s);
    PolicePage(PoliceTitre, true);
    ImprimerTexte(0, m / 32, appreciations);
    int32_t ht = PoliceTitre;
    PolicePage(ht, false);
    // The title gets what the heading leaves, less a third of the heading's width as a gap, and
    // its font drops one unit at a time until it fits or reaches 1. With W at 2000 and a heading
    // 600 wide, the title must be narrower than 1200.
    const int32_t place = W - 4 * LargeurTexte(appreciations) / 3;
    while (LargeurTexte(Titre) >= place && ht > 1) PolicePage(--ht, false);
    ImprimerTexte(W - LargeurTexte(Titre), m / 32, Titre);
    PolicePage(PoliceTitre, false);

    static const char* const Cles[6] = {"KalPrBulletinClientNom",          "KalPrBulletinClientNbDev",
                                        "KalPrBulletinClientNote",         "KalPrBulletinClientComportement",
                                        "KalPrBulletinClientProgression",  "KalPrBulletinClientConseils"};
    static const char16_t* const Legendes[6] = {u"Nom", u"Dev.", u"Note", u"Comportement", u"Progression", u"Conseils"};
    // With m at 2048 this is 192: the frame starts at 160, the line under the column titles is at
    // 224, and Feuille starts the rows at 4 * 64 = 256. The two formulas must change together.
    const int32_t y = 3 * (m / 32);
    const int32_t pp = PetitePolice;
    PolicePage(pp, false);
    Imprimante.Canvas().Brush = QBrush(Qt::white);
    DessinerRectanglePlein(0, y - pp, W, Hh - pp);
    DessinerLigne(0, W, y + pp);
    for (int c = 0; c < 6; ++c) {
      if (!Affichee(c)) continue;
      const int32_t x = Gauche(c);
      PolicePage(pp, true);
      ImprimerTexteTronque(Largeurs[static_cast<std::size_t>(c)], x + H / 2, y - pp / 2,
                           Traduire(Cles[c], QString::fromUtf16(Legendes[c])));
      AllerA(x, y - pp);
      TracerVers(x, Hh - pp);
    }
    PolicePage(H, false);
  }

  // The comment lines of the current row, rubric by rubric, at the comment font.
  std::array<QStringList, 3> Commentaires() {
    std::array<QStringList, 3> l;
    const int32_t p = H / 4;
    // Wrapping measures text at the font in force, so the comment font has to be set before it. A
    // hidden rubric keeps an empty list and so adds no height to the row.
    PolicePage(Hc, false);
    for (int k = 0; k < 3; ++k) {
      if (((Rubriques >> k) & 1) == 0) continue;
      const int c = 3 + k;
      const QString t = AppreciationClient(Service, k + 1);
      l[static_cast<std::size_t>(k)] =
          LignesTexteAjuste(t, Gauche(c), Gauche(c) + Largeurs[static_cast<std::size_t>(c)] - p);
    }
    PolicePage(H, false);
    return l;
  }

  // What a row's comments run past its three text heights.
  int32_t Depassement(const std::array<QStringList, 3>& Lignes, int32_t h) const {
    qsizetype n = 0;
    for (const QStringList& l : Lignes) n = std::max(n, l.size());
    PolicePage(Hc, false);
    const int32_t hc = HauteurTexte(u"A"_s);
    PolicePage(H, false);
    return std::max<int32_t>(0, static_cast<int32_t>(n) * hc - 3 * h);
  }

  // Draws the current row at y; the next row's y.
  int32_t Ligne(int32_t y, const std::array<QStringList, 3>& Lignes) {
    // A quarter of the base font serves as side gap: the name starts at 3p and is clipped to the
    // column less 4p, and the two figures end 2p before the next column.
    const int32_t p = H / 4;
    PolicePage(H, false);
    const int32_t h = HauteurTexte(u"A"_s);
    QString t;
    TexteNomEleveClient(t);
    {
      const TColonneDeNoms colonne(&Noms, nullptr);
      ImprimerTexteTronque(Largeurs[0] - 4 * p, 3 * p, y, t, CoupeNom);
    }
    TexteNombreDevoirsClient(t);
    ImprimerTexte(Gauche(2) - 2 * p - LargeurTexte(t), y, t);
    TexteMoyenneEleveClient(t);
    ImprimerTexte(Gauche(3) - 2 * p - LargeurTexte(t), y, t);
    PolicePage(Hc, false);
    const int32_t hc = HauteurTexte(u"A"_s);
    for (int k = 0; k < 3; ++k) {
      // Each rubric starts half a text height above the name and runs down on its own, so the
      // columns may differ in their number of lines.
      int32_t yl = y - h / 2;
      for (const QString& l : Lignes[static_cast<std::size_t>(k)]) {
        ImprimerTexte(Gauche(3 + k), yl, l);
        yl += hc;
      }
    }
    PolicePage(H, false);
    // A long comment pushes the next row down by its extra lines.
    const int32_t plus = Depassement(Lignes, h);
    // A row without overflow takes three text heights, with its rule after two: for h = 40 and y =
    // 256 the rule is at 336 and the next row at 376. Where the rule would reach the foot area
    // none is drawn, and the y returned is low enough for Feuille to break the page before the
    // next row.
    const int32_t bas = y + 2 * h + plus;
    if (bas < Hh - 2 * PetitePolice) {
      DessinerLigne(p, W, bas);
      return y + 3 * h + plus;
    }
    return bas;
  }

  void Moyennes() {
    const int32_t y = Hh - PetitePolice;
    PolicePage(H, false);
    // A sheet without students has no average at all.
    const bool vide = NombreLignesBulletinClient() == 0;
    // The text functions are not called for an empty sheet; an empty text from them prints as a
    // dash too.
    auto valeur = [vide](void (*Texte)(QString&)) {
      QString t;
      if (!vide) Texte(t);
      return t.isEmpty() ? u"- "_s : t;
    };
    const QString classe =
        Traduire("KalPrBulletinClientMoyenneDeClasse", u"Moyenne de classe : "_s) + valeur(TexteMoyenneServiceClient);
    ImprimerTexte(Gauche(3) - LargeurTexte(classe), y, classe);
    const QString inf = Traduire("KalPrBulletinClientMoyenneInf", u"Moyenne inf. : "_s) + valeur(TexteMoyenneBasseClient);
    const int32_t x1 = Gauche(3) + H / 4 + 4 * H;
    ImprimerTexte(x1, y, inf);
    const QString sup = Traduire("KalPrBulletinClientMoyenneSup", u"Moyenne sup. : "_s) + valeur(TexteMoyenneHauteClient);
    ImprimerTexte(x1 + LargeurTexte(inf) + 4 * H, y, sup);
  }

  // One sheet of the service the model was built for; every sheet after the first starts a page.
  void Feuille(const TypeService& S) {
    // The test raises the counter itself. The first sheet skips this block because the engine has
    // already opened its page.
    if (Feuilles++ > 0) {
      TerminerPageImpression(0);
      ImprimerMarqueProduit();
    }
    // Rebuilt for each sheet from the current record of TableBulletins. Without a current record
    // the mask stays 0 and the sheet has just its three fixed columns; rubrics 1 and 3 shown give
    // 1 + 4 = 5.
    Rubriques = 0;
    if (TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0) {
      const TypeBulletin& b = *TableBulletins;
      for (int k = 0; k < 3; ++k)
        if (k < b.NombreRubriquesProfesseurs && b.RubriquesProfesseurs[k].Affichee == 1) Rubriques |= uint8_t(1u << k);
    }
    QString matiere;
    {
      GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, Service);
      if (StatutTable == StatutTrouve) NomMatiereService(matiere);
    }
    const QString suite = u" / "_s + Traduire("KalPrBulletinClientService", u"Service : "_s) + matiere + u" / "_s +
                          Traduire("KalPrBulletinClientProfesseur", u"Professeur : "_s) +
                          NomEnregistrement(TableProfesseurs, S.Professeur, EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    Titre = S.Groupe != 0 ? Traduire("KalPrBulletinClientMatiere", u"Groupe : "_s) +
                                NomEnregistrement(TableGroupes, S.Groupe, EmpilerPositionGroupes, DepilerPositionGroupes) + suite
                          : Traduire("KalPrBulletinClientClasse", u"Classe : "_s) +
                                NomEnregistrement(TableClasses, S.Classe, EmpilerPositionClasses, DepilerPositionClasses) + suite;
    PolicePage(H, true);
    const int32_t a = 2 * LargeurTexte(u"55,55"_s);
    const int32_t nomE = LargeurTexte(QString(20, u'E'));
    PolicePage(H, false);
    // The names column as wide as the longest name needs, up to half of what the numbers leave.
    QStringList noms;
    int32_t plusLong = 0;
    for (uint32_t i = 1; AllerLigneBulletinClient(i); ++i) {
      QString t;
      TexteNomEleveClient(t);
      noms << t;
      plusLong = std::max(plusLong, LargeurTexte(t));
    }
    Noms.Fixer(noms);
    // H + 2 covers the 4p that Ligne takes off the column. With W = 2000, a = 200 and H = 40, a
    // longest name of 700 asks for 742, while one of 900 is held at (2000 - 400) / 2 = 800. The
    // width nomE is a floor that wins even over that cap.
    const int32_t nom = std::max(nomE, std::min(plusLong + H + 2, (W - 2 * a) / 2));
    Largeurs = LargeursAppreciations(W, a, nom, Rubriques);
    EnTete();
    const int32_t haut = 4 * (m / 32);
    const int32_t h = HauteurTexte(u"A"_s);
    int32_t y = haut;
    const uint32_t n = NombreLignesBulletinClient();
    for (uint32_t i = 1; i <= n; ++i) {
      if (!AllerLigneBulletinClient(i)) break;
      const std::array<QStringList, 3> lignes = Commentaires();
      // A row has to fit above the foot with its overflow, else averages and footer finish this
      // page and a new header opens the next. The test on haut lets a row taller than a page be
      // drawn at the top instead of leaving a page without rows.
      if (y != haut && y + 3 * h + Depassement(lignes, h) >= Hh - 2 * PetitePolice) {
        Moyennes();
        ImprimerPiedDePage(R().PiedDePage[0].EnQString(), 0, W);
        TerminerPageImpression(0);
        if (Page > 1) ApercuSansZoom = 1;
        ImprimerMarqueProduit();
        EnTete();
        y = haut;
      }
      // Ligne reads the name and figures from the current row, so the row is made current again
      // after a possible page break.
      AllerLigneBulletinClient(i);
      y = Ligne(y, lignes);
    }
    // The sheet's last page gets its averages and footer here but is not ended; a following sheet
    // does that first.
    Moyennes();
    ImprimerPiedDePage(R().PiedDePage[0].EnQString(), 0, W);
    if (Page > 1) ApercuSansZoom = 1;
  }
};

}  // namespace

std::array<int32_t, 6> LargeursAppreciations(int32_t W, int32_t a, int32_t Nom, uint8_t Rubriques) {
  // The rubrics share what the name and the two figures leave: W = 2000, a = 200 and Nom = 600
  // leave them 1000.
  const std::array<int32_t, 3> r = LargeursRubriques(W - 2 * a - Nom, Rubriques);
  return {Nom, a, a, r[0], r[1], r[2]};
}

void RessourcesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index) {
  // Both results are set before the first early return, so the caller can use them when there is
  // nothing to go through, as for a selection, whose single service is printed apart.
  ViderEnsemble(Ensemble);
  Index = Demande.Choix == ChoixTout ? 2 : 1;
  if (Demande.Onglet != OngletBulletins || Demande.Choix == ChoixSelection) return;
  const uint8_t liste = Demande.Liste;
  void* table = liste == ListeProfesseurs ? static_cast<void*>(TableProfesseurs)
                : liste == ListeGroupes   ? static_cast<void*>(TableGroupes)
                                          : static_cast<void*>(TableClasses);
  if (table == nullptr) return;
  const bool avecListe = liste == ListeProfesseurs || liste == ListeGroupes || liste == ListeClasses;
  if (Demande.Choix == ChoixExtraction) {
    const TypeTableauIndices& s = Demande.Selection(avecListe ? liste : uint8_t{ListeClasses});
    // Record numbers become positions in index 1, and a number not found is skipped. For a list
    // other than the three known ones, the class selection is read and just its first entry
    // counts.
    for (uint32_t i = 1; i <= s.Nombre && (avecListe || i == 1); ++i) {
      AllerAEnregistrement(table, s[i]);
      if (StatutTable == StatutTrouve) AjouterElement(PositionDansIndex(table, 1), Ensemble);
    }
    return;
  }
  const uint32_t n = NombreEnregistrements(table);
  // Starts at 2 to pass over the reserved record. Five records give positions 2 to 5, or 2 alone
  // for a list other than the three; a single record gives none.
  for (uint32_t p = 2; p <= (avecListe ? n : std::min<uint32_t>(n, 2)); ++p) AjouterElement(p, Ensemble);
}

bool ServiceChoisiAImprimer(const TDemandeImpression& Demande, uint32_t LigneServiceChoisi) {
  TypeListeServices* ecran = Demande.ListeServicesAffichee;
  if (Demande.ServiceChoisi == 0 || ecran == nullptr || ecran->Lignes == nullptr || LigneServiceChoisi == 0) return false;
  // The guards end in reverse order, so the row position is put back before the list guard ends.
  GardeListeServices garde(ecran);
  GardePosition position(EmpilerPositionListeServices, DepilerPositionListeServices);
  AllerAEnregistrement(ecran->Lignes, LigneServiceChoisi);
  return StatutTable == StatutTrouve;
}

void MoteurImpressionAppreciations(const TDemandeImpression& Demande, uint32_t LigneServiceChoisi) {
  MoteurAppreciations m;
  const TypeParametresImpressionAppreciations& r = ParametresImpressionAppreciations;
  const uint8_t liste = Demande.Liste;
  const uint8_t genre = liste == ListeProfesseurs || liste == ListeGroupes ? liste : uint8_t{ListeClasses};
  void* table = genre == ListeProfesseurs ? static_cast<void*>(TableProfesseurs)
                : genre == ListeGroupes   ? static_cast<void*>(TableGroupes)
                                          : static_cast<void*>(TableClasses);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  TypeTableauIndices ressources;
  InitialiserEnsemble(ressources);
  struct Liberer {
    TypeTableauIndices& E;
    ~Liberer() { LibererEnsemble(E); }
  } liberer{ressources};
  uint8_t index = 1;
  RessourcesAImprimer(Demande, ressources, index);
  std::vector<uint32_t> positions;
  for (uint32_t i = 1; i <= ressources.Nombre; ++i) positions.push_back(ressources[i]);

  // The orientation has to be set before Initialiser, which reads the page width and height.
  OrienterImprimante(r.Portrait[0]);
  Imprimante.Title.clear();
  CommencerImpression();
  // Ends the job however the function is left, after the last preview page has been shown.
  struct Fin {
    ~Fin() { TerminerImpression(1); }
  } fin;
  m.Initialiser();
  ImprimerMarqueProduit();
  PolicePage(m.PoliceTitre, false);

  auto feuille = [&m](uint32_t Service, int32_t Periode) {
    AllerAEnregistrement(TableServices, Service);
    if (StatutTable != StatutTrouve) return;
    // A copy, because the table's current record may change while the sheet is drawn. The period
    // is set before the model is calculated, so that the marks are those of that period, and as it
    // is declared first it is put back last.
    const TypeService s = *TableServices;
    PeriodeDeLaFeuille periode(Periode);
    ModeleImprime modele;
    m.Service = Service;
    CalculerBulletinClient(Service, static_cast<uint32_t>(std::max(Periode, 0)));
    m.Feuille(s);
  };

  if (Demande.Choix == ChoixSelection) {
    TypeListeServices* ecran = Demande.ListeServicesAffichee;
    if (ServiceChoisiAImprimer(Demande, LigneServiceChoisi)) {
      // ServiceChoisiAImprimer puts the position back before it returns, so the row must be
      // reached again here before its Service is read.
      GardeListeServices garde(ecran);
      GardePosition position(EmpilerPositionListeServices, DepilerPositionListeServices);
      AllerAEnregistrement(ecran->Lignes, LigneServiceChoisi);
      if (StatutTable == StatutTrouve) feuille(ecran->Lignes->Service, PeriodeCourante);
    }
  } else if (table != nullptr) {
    for (uint32_t position : positions) {
      TraiterMessagesEnAttente();
      if (!ImpressionAPoursuivre()) break;
      // The index has to be the one that RessourcesAImprimer gave: the same position may mean
      // another record in another index.
      AllerAPosition(table, index, position);
      if (StatutTable <= 0) continue;
      TypeTableauIndices ids;
      InitialiserEnsemble(ids);
      AjouterElement(NumeroEnregistrement(table), ids);
      ListeServicesPropre imprimee;
      TypeListeServices& liste = imprimee.Liste;
      CalculerListeServices(genre, ids);
      LibererEnsemble(ids);
      // The main rows are copied first, because the printing below moves the list's current row
      // and would upset a walk over it.
      std::vector<TypeLigneService> lignes;
      if (liste.Lignes != nullptr)
        for (PremierEnregistrement(liste.Lignes, 1); StatutTable > 0; EnregistrementSuivant(liste.Lignes, 1))
          if (liste.Lignes->LignePrincipale != 0) lignes.push_back(*liste.Lignes);
      for (const TypeLigneService& l : lignes) {
        if (PoursuivreApercu == 0 || !ImpressionAPoursuivre()) break;
        GardePosition garde2(EmpilerPositionListeServices, DepilerPositionListeServices);
        // The row of the service current, as the model reads its flags from it.
        for (PremierEnregistrement(liste.Lignes, 1); StatutTable > 0; EnregistrementSuivant(liste.Lignes, 1))
          if (liste.Lignes->Service == l.Service && liste.Lignes->LignePrincipale != 0) break;
        AllerAEnregistrement(TableServices, l.Service);
        if (StatutTable != StatutTrouve) continue;
        // Each sheet in the period of its own class's (or group's) notation type.
        feuille(l.Service, PeriodeCouranteDuType(TypeNotationService(*TableServices)));
      }
    }
  }
  // For a preview, the last page is finished and shown before fin ends the job.
  if (!VekCanvasDestination.SurImprimante()) {
    DernierePageImprimee();
    MontrerDernierApercu();
  }
}

void ImprimerAppreciations(const TDemandeImpression& Demande, uint32_t LigneServiceChoisi) {
  // The number of copies goes to PatienterImpression; the engine itself does not read it.
  PatienterImpression(VekCanvasDestination.SurImprimante()
                          ? Traduire("KalPrBulletinClientImpressionEnCours", u"Impression en cours ..."_s)
                          : Traduire("KalPrBulletinClientTraitementEnCours", u"Traitement en cours ..."_s),
                      [&Demande, LigneServiceChoisi] { MoteurImpressionAppreciations(Demande, LigneServiceChoisi); },
                      Demande.Copies);
}
