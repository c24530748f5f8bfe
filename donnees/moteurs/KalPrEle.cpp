/*
 * Prints one sheet per student, with an identity block and a current-year block.
 * ListerDocumentsEleves turns the request into a set of positions in one index of TableEleves and
 * reports which index it used. MoteurFichesEleves then moves to each position in turn, and
 * PageEleves draws the record that is current at that moment. The current record, StatutTable and
 * TaillePolice are shared global state, so the order of moves, tests and font changes matters.
 * ImprimerFichesEleves runs the engine behind a waiting message.
 */
#include "KalPrEle.h"

#include "KalPrChoix.h"
#include "Kalprutl.h"

#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalParametresImpression.h"
#include "KalRelationGroupeEleve.h"
#include "KalTextesListes.h"
#include "Messages.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <vector>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace Kalprutl;

namespace {

enum : uint8_t { ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };


// TableEleves must already be on the student to add. The stored position only has meaning in this
// same Index, so a set must never mix indexes.
void AjouterEleveCourant(uint8_t Index, TypeTableauIndices& Ensemble) {
  AjouterElement(PositionDansIndex(TableEleves, Index), Ensemble);
}

// Callback for the group walk. Donnees must point to exactly the pair type built in
// ListerDocumentsEleves, since the cast checks nothing.
bool AjouterMembre(void* Donnees) {
  auto* d = static_cast<std::pair<uint8_t, TypeTableauIndices*>*>(Donnees);
  AjouterEleveCourant(d->first, *d->second);
  return false;
}

// The students of the pick list's selected rows.
void SelectionDeLaListe(const TDemandeImpression& Demande, uint8_t Index, TypeTableauIndices& Ensemble) {
  const TypeTableauIndices& s = Demande.ElevesChoisis;
  // Sets are numbered from 1. They hold record numbers here, so each record is fetched to get its
  // index position, and one that is not found is skipped.
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(TableEleves, s[i]);
    if (StatutTable == StatutTrouve) AjouterEleveCourant(Index, Ensemble);
  }
}

// Page geometry, derived almost entirely from the text size T. MiseEnPage must run before any
// drawing method, and one object serves the whole run because Page counts the sheets.
struct PageEleves {
  int32_t T = 0, x0 = 0, yEnTete = 0, xDroite = 0, yBas = 0, Pas = 0, hTitre = 0, yCorps = 0, hRangee = 0;
  int32_t Col[5] = {};
  int32_t Page = 0;

  void MiseEnPage() {
    const TypeParametresImpressionEleves& r = ParametresImpressionEleves;
    // Must come first: the text size and usable dimensions read below are those of the prepared
    // page.
    PreparerPage(r.MargeGauche, r.MargeHaut, r.MargeDroite, r.MargeBas, r.TailleStandard, r.NomDuFont.EnQString(),
                 r.PiedDePage.EnQString());
    T = TaillePolice;
    xDroite = LargeurUtile;
    yBas = HauteurUtile;
    // Five equal columns after a left margin of T. With a usable width of 1020 and T at 20, Pas is
    // 200 and the columns start at 20, 220, 420, 620 and 820.
    Pas = (LargeurUtile - T) / 5;
    for (int k = 0; k < 5; ++k) Col[k] = T + k * Pas;
    hTitre = 3 * T / 2;
    // Integer arithmetic, about seven and a half text heights from the top: with T at 20, 80 + 30
    // + 40 gives 150.
    yCorps = 4 * T + 3 * T / 2 + 2 * T;
    hRangee = 6 * T / 5;
  }

  void EnTete() {
    // Counted as a sheet is drawn, so a student skipped by the engine leaves no gap in the
    // numbering.
    ++Page;
    const QString page = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"  "_s +
                         Traduire("KalPrElePage", u"Page :"_s) + u' ' + QString::number(Page);
    PolicePage(2 * T / 3, false);
    ImprimerLigneEnTete(x0, xDroite - x0, yEnTete, QString(), page);
    const QString titre = ParametresImpressionEleves.TitreDePage.EnQString();
    // Works on a copy, so a long title shrinks one unit at a time without changing hTitre for the
    // next sheet. The font stays at the final size, which the centring below needs for its
    // measure.
    int32_t h = hTitre;
    PolicePage(h, false);
    while (h > 0 && LargeurTexte(titre) > LargeurUtile) PolicePage(--h, false);
    ImprimerTexte(x0 + (xDroite - x0 - LargeurTexte(titre)) / 2, 2 * T, titre);
  }

  // A label in normal style, then its value in bold right after it, in Largeur pixels from x.
  void Rubrique(int32_t x, int32_t y, const QString& Libelle, const QString& Valeur, int32_t Largeur) {
    PolicePage(T, false);
    ImprimerTexteTronque(Largeur, x, y, Libelle);
    // Measured before switching to bold, because the label was drawn in normal style. The value
    // gets the remaining width, never less than 1.
    const int32_t l = LargeurTexte(Libelle);
    PolicePage(T, true);
    ImprimerTexteTronque(std::max(Largeur - l, 1), x + l, y, Valeur);
    PolicePage(T, false);
  }

  // Turns a function that fills a string from the current record into an expression, so
  // TableEleves must be on the student being printed.
  static QString Valeur(void (*Texte)(QString&)) {
    QString t;
    Texte(t);
    return t;
  }

  // Colonne indexes Col, from 0 to 4. The fields of a line must be given in ascending column
  // order, since each one is limited by the start of the next.
  struct Champ {
    int Colonne;
    QString Libelle, Valeur;
  };
  // One line of the sheet, each label at its column; when a value would run into the next label
  // (or past the page), each label of the line goes on a line of its own from the first column.
  // y is below the line(s) after.
  void Ligne(int32_t& y, const std::vector<Champ>& Champs) {
    const int32_t saut = 3 * T / 2;
    bool tiennent = true;
    for (std::size_t k = 0; k < Champs.size(); ++k) {
      // Keeps a gap of half a text height before the next label. With T at 20 and fields in
      // columns 0 and 3, starting at 20 and 620, the first must end by 610, leaving 590 for label
      // and value.
      const int32_t fin = k + 1 < Champs.size() ? Col[Champs[k + 1].Colonne] - T / 2 : xDroite;
      PolicePage(T, false);
      int32_t l = LargeurTexte(Champs[k].Libelle);
      PolicePage(T, true);
      l += LargeurTexte(Champs[k].Valeur);
      // A single field that is too wide splits the whole line, which is why everything is measured
      // before anything is drawn.
      if (Col[Champs[k].Colonne] + l > fin) tiennent = false;
    }
    PolicePage(T, false);
    for (std::size_t k = 0; k < Champs.size(); ++k) {
      if (tiennent) {
        const int32_t fin = k + 1 < Champs.size() ? Col[Champs[k + 1].Colonne] - T / 2 : xDroite;
        Rubrique(Col[Champs[k].Colonne], y, Champs[k].Libelle, Champs[k].Valeur, fin - Col[Champs[k].Colonne]);
      } else {
        Rubrique(Col[0], y, Champs[k].Libelle, Champs[k].Valeur, xDroite - Col[0]);
        // Advances only between fields; the step after the loop serves both layouts. Three split
        // fields therefore move y by three steps instead of one.
        if (k + 1 < Champs.size()) y += saut;
      }
    }
    y += saut;
  }

  // Draws both blocks from y down and leaves y at the bottom of the second frame. Each frame is
  // drawn after its contents, because its height depends on how many lines Ligne had to split.
  void Fiche(int32_t& y) {
    const int32_t saut = 3 * T / 2;
    PolicePage(T, false);
    const int32_t yIdentite = y;
    ImprimerTexteTronque(LargeurUtile, x0, y, Traduire("KalPrEleIdentité", u"IDENTITE"_s));
    y += saut;
    Ligne(y, {{0, Traduire("KalPrEleNom", u"Nom : "_s), Valeur(TexteEleveNom)},
              {3, Traduire("KalPrElePrenom", u"Prénom : "_s), Valeur(TexteElevePrenom)}});
    Ligne(y, {{0, Traduire("KalPrEleSexe", u"Sexe : "_s), Valeur(TexteEleveSexe)},
              {1, Traduire("KalPrEleDatedenaissance", u"Date de naissance : "_s), Valeur(TexteEleveNaissance)},
              {3, Traduire("KalPrEleLieudenaissance", u"Lieu de naissance : "_s), Valeur(TexteEleveLieu)}});
    // Only whether the text is empty counts: any content prints as Oui, and the text itself is not
    // shown.
    Ligne(y, {{0, Traduire("KalPrEleMajeur", u"Majeur : "_s), Valeur(TexteEleveMajeur).isEmpty() ? u"Non"_s : u"Oui"_s},
              {1, Traduire("KalPrEleNationalite", u"Nationalité : "_s), Valeur(TexteEleveNation)},
              {3, Traduire("KalPrEleNumeroNational", u"Numero National : "_s), Valeur(TexteEleveNoNation)}});
    Ligne(y, {{0, Traduire("KalPrEleDatedentree", u"Date d'entrée : "_s), Valeur(TexteEleveDateEntree)},
              {2, Traduire("KalPrEleDernierétablissementfrequente", u"Dernier établis. fréq. : "_s),
               Valeur(TexteEleveDernEtb)}});
    y += saut;
    DessinerCadre(x0, yIdentite + T, xDroite, y);
    y += saut;
    const int32_t yAnnee = y;
    ImprimerTexteTronque(LargeurUtile, x0, y, Traduire("KalPrEleAnneeencours", u"ANNEE EN COURS"_s));
    y += saut;
    Ligne(y, {{0, Traduire("KalPrEleFormation", u"Formation : "_s), Valeur(TexteEleveFormation)},
              {2, Traduire("KalPrEleClasse", u"Classe : "_s), Valeur(NomClasseEleve)}});
    Ligne(y, {{0, Traduire("KalPrEleOptions", u"Options : "_s), Valeur(TexteEleveOptions)},
              {3, Traduire("KalPrEleGroupes", u"Groupes"_s), Valeur(TexteEleveGroupes)}});
    y += saut;
    DessinerCadre(x0, yAnnee + T, xDroite, y);
  }

  void PiedDePage() { ImprimerPiedDePage(ParametresImpressionEleves.PiedDePage.EnQString(), x0, xDroite); }
};

}  // namespace

void ElevesDeLaClasseDansEnsemble(uint32_t Classe, uint8_t Index, TypeTableauIndices& Ensemble) {
  if (TableEleves == nullptr) return;
  // Clears the record buffer so that the class is the only search value set. This overwrites the
  // current student, so callers that need it must save the position.
  std::memset(static_cast<void*>(TableEleves), 0, sizeof(TypeEleve));
  TableEleves->Annees[1].Classe = Classe;
  ChercherCle(TableEleves, Index);
  // Stops at the first student of another class, so Index has to keep the students of a class next
  // to each other.
  for (; StatutTable > 0 && TableEleves->Annees[1].Classe == Classe; EnregistrementSuivant(TableEleves, Index))
    AjouterEleveCourant(Index, Ensemble);
}

void ElevesDeLaListeDansEnsemble(const TDemandeImpression& Demande, uint8_t Index, TypeTableauIndices& Ensemble) {
  if (TableEleves == nullptr) return;
  for (const uint32_t eleve : Demande.ElevesDeLaListe) {
    AllerAEnregistrement(TableEleves, eleve);
    if (StatutTable == StatutTrouve) AjouterEleveCourant(Index, Ensemble);
  }
}

// Index is a result: the positions in Ensemble must be read back with it. The function moves
// TableEleves without restoring it, unlike the class and group tables, so the caller guards that
// position. A list or scope with no branch here leaves the set empty and returns false.
bool ListerDocumentsEleves(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index) {
  ViderEnsemble(Ensemble);
  Index = 4;
  if (TableEleves == nullptr) return false;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  const uint8_t liste = Demande.Liste;
  const uint8_t choix = Demande.Choix;
  if (liste == ListeClasses || liste == ListeGroupes) {
    if (choix == ChoixSelection) {
      // From a class or group list, the selection means the students picked in the request, not
      // the selected rows. The index changes before any position is taken.
      Index = 3;
      SelectionDeLaListe(Demande, Index, Ensemble);
    } else if (liste == ListeClasses && TableClasses != nullptr) {
      // Class numbers are collected before any student is read, because the student walk
      // overwrites StatutTable, which the class loop tests.
      std::vector<uint32_t> classes;
      if (choix == ChoixExtraction) {
        const TypeTableauIndices& s = Demande.Selection(ListeClasses);
        for (uint32_t i = 1; i <= s.Nombre; ++i) classes.push_back(s[i]);
      } else {
        // Record 1 is left out when everything is printed, here and for groups below; extracted
        // classes are taken as given.
        for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
          if (NumeroEnregistrement(TableClasses) != 1) classes.push_back(NumeroEnregistrement(TableClasses));
      }
      for (uint32_t c : classes) ElevesDeLaClasseDansEnsemble(c, Index, Ensemble);
    } else if (choix == ChoixExtraction) {
      ElevesDeLaListeDansEnsemble(Demande, Index, Ensemble);
    } else if (TableGroupes != nullptr) {
      std::vector<uint32_t> groupes;
      for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
        if (NumeroEnregistrement(TableGroupes) != 1) groupes.push_back(NumeroEnregistrement(TableGroupes));
      std::pair<uint8_t, TypeTableauIndices*> d{Index, &Ensemble};
      for (uint32_t g : groupes) {
        // Makes the group current again, as the earlier walk has moved past it, before its members
        // are visited.
        AllerAEnregistrement(TableGroupes, g);
        if (StatutTable == StatutTrouve) ParcourirElevesVusDuGroupe(AjouterMembre, &d, Demande.MasquerAutresClasses);
      }
    }
  } else if (liste == ListeEleves) {
    if (choix == ChoixSelection) {
      const TypeTableauIndices& s = Demande.Selection(ListeEleves);
      for (uint32_t i = 1; i <= s.Nombre; ++i) {
        AllerAEnregistrement(TableEleves, s[i]);
        if (StatutTable == StatutTrouve) AjouterEleveCourant(Index, Ensemble);
      }
    } else if (choix == ChoixTout) {
      for (PremierEnregistrement(TableEleves, Index); StatutTable > 0; EnregistrementSuivant(TableEleves, Index))
        AjouterEleveCourant(Index, Ensemble);
    }
  }
  // A teacher's sheets hold only the students his screens show him.
  if (Demande.MasquerAutresClasses) {
    const TElevesVus vus = ElevesVisibles(Demande);
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    // A second set is filled so that Ensemble is not changed while it is read. Appending keeps the
    // order: positions 4, 9 and 12 with 9 hidden become 4 and 12.
    TypeTableauIndices visibles;
    InitialiserEnsemble(visibles);
    for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
      AllerAPosition(TableEleves, Index, Ensemble[i]);
      if (StatutTable > 0 && vus.ContientCourant()) AjouterElementEnFin(Ensemble[i], visibles);
    }
    CopierEnsemble(visibles, Ensemble);
    LibererEnsemble(visibles);
  }
  return Ensemble.Nombre > 0;
}

void MoteurFichesEleves(const TDemandeImpression& Demande) {
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  OrienterImprimante(ParametresImpressionEleves.Portrait);
  Imprimante.Title = Traduire("KalPrEleTableauDesEleves", u"Tableau des élèves"_s);
  TypeTableauIndices documents;
  InitialiserEnsemble(documents);
  // Destructors run in reverse order on every exit: the print job ends and the text size returns,
  // then the set is freed, then the table positions are restored.
  struct Liberer {
    TypeTableauIndices& E;
    ~Liberer() { LibererEnsemble(E); }
  } liberer{documents};
  PageEleves p;
  CommencerImpression();
  struct Fin {
    int32_t Taille;
    ~Fin() {
      TerminerImpression(1);
      TaillePolice = Taille;
    }
  } fin{TaillePolice};
  p.MiseEnPage();
  ImprimerMarqueProduit();
  const int32_t taille = TaillePolice;
  uint8_t index = 4;
  ListerDocumentsEleves(Demande, documents, index);
  const uint32_t n = documents.Nombre;
  bool interrompu = false;
  for (uint32_t d = 1; d <= n; ++d) {
    TraiterMessagesEnAttente();
    if (!ImpressionAPoursuivre()) {
      interrompu = true;
      // Once stopped, the remaining documents are passed over without printing while messages are
      // still processed.
      continue;
    }
    // Each sheet starts from the text size the layout was computed with.
    TaillePolice = taille;
    AllerAPosition(TableEleves, index, documents[d]);
    if (StatutTable <= 0) continue;
    PolicePage(p.hTitre, false);
    p.EnTete();
    PolicePage(p.T, false);
    int32_t y = p.yCorps;
    p.Fiche(y);
    // With three students, sheets 1 and 2 close their page here and open the next. The third
    // closes its own page on screen, while on a printer its footer is drawn after the loop and the
    // job's end closes the page.
    if (d < n) {
      p.PiedDePage();
      TerminerPageImpression(0);
      ImprimerMarqueProduit();
      PolicePage(p.hTitre, false);
    } else if (!VekCanvasDestination.SurImprimante()) {
      p.PiedDePage();
      TerminerPageImpression(1);
    }
    if (PoursuivreApercu == 0) break;
  }
  if (!interrompu && VekCanvasDestination.SurImprimante()) p.PiedDePage();
}

void ImprimerFichesEleves(const TDemandeImpression& Demande) {
  PatienterImpression(VekCanvasDestination.SurImprimante()
                          ? Traduire("KalPrEleImpressionEnCours", u"Impression en cours ..."_s)
                          : Traduire("KalPrEleVeuillezTraitementEnCours", u"Traitement en cours ..."_s),
                      [&Demande] { MoteurFichesEleves(Demande); }, Demande.Copies);
}
