// The area dispatcher: the areas (1 RESSOURCES ... 5 BULLETINS) and the resident resource
// lists (1 subjects ... 5 students) register themselves with it, so that the shell and the
// menus switch, refresh and resize what is shown without knowing the screens.
#pragma once

#include "Couleurs.h"
#include "KalShell.h"
#include "Longset.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

class TVekPanel;

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class TVekPanel;
class TVekSortedStringList;
struct EtatEcrans;

// A screen area. Built, it takes its place with the dispatcher (replacing any earlier one of
// the same place); destroyed, it leaves it, so the dispatcher never calls a freed screen.
class TZoneEcran {
 public:
  enum GenreZone : uint8_t { GenreOnglet, GenreListe };
  TZoneEcran(GenreZone Genre, uint8_t Numero);
  virtual ~TZoneEcran();
  TZoneEcran(const TZoneEcran&) = delete;
  TZoneEcran& operator=(const TZoneEcran&) = delete;

  // An area: Hote is the main window, Argument the sub-tab. A resource list: Hote is the
  // panel it docks into, Argument its caller's argument.
  virtual void Afficher(QWidget* Hote, int32_t Argument) = 0;
  virtual void Masquer() = 0;
  virtual void Rafraichir(uint8_t Argument) = 0;
  virtual void Retailler() = 0;

  // An area's view tables, set up at each load and closed at each unload, and its views
  // switched by the menus (page, view).
  virtual void InitialiserVues() {}
  virtual void FermerVues() {}
  virtual void PermuterVue(int32_t SousOnglet, int32_t Vue) {}
  // An area whose tabs depend on the options shows or hides them again.
  virtual void AjusterOnglets() {}

  // A resource list: its list control, its selection saved and restored, its control emptied,
  // and its menu commands by item name.
  virtual QWidget* Liste() const { return nullptr; }
  virtual void SauverSelection(TypeTableauIndices& Ensemble) {}
  virtual void RestaurerSelection(const TypeTableauIndices& Ensemble) {}
  virtual void ViderListe() {}
  // A shown resource list takes its columns' settings from the column catalogue again.
  virtual void AppliquerColonnes() {}
  using Commande = void (*)();
  Commande CommandeListe(const QString& Nom) const;
  void AjouterCommande(const QString& Nom, Commande Action) { Commandes[Nom] = Action; }

 protected:
  // An area of the dispatcher's own, that takes no place.
  TZoneEcran() = default;

 private:
  GenreZone Genre = GenreOnglet;
  uint8_t Numero = 0;
  std::map<QString, Commande> Commandes;
};

// An area made of its four operations as plain functions:
//   return std::make_unique<TZoneFonctions>(OngletNotes, AfficherNotes, MasquerNotes, RafraichirNotes, RetaillerNotes);
class TZoneFonctions : public TZoneEcran {
 public:
  TZoneFonctions(uint8_t Onglet, void (*Afficher)(QWidget*, int32_t), void (*Masquer)(), void (*Rafraichir)(uint8_t),
                 void (*Retailler)())
      : TZoneEcran(GenreOnglet, Onglet), FAfficher(Afficher), FMasquer(Masquer), FRafraichir(Rafraichir),
        FRetailler(Retailler) {}
  void Afficher(QWidget* Hote, int32_t Argument) override { FAfficher(Hote, Argument); }
  void Masquer() override { FMasquer(); }
  void Rafraichir(uint8_t Argument) override { FRafraichir(Argument); }
  void Retailler() override { FRetailler(); }

 private:
  void (*FAfficher)(QWidget*, int32_t);
  void (*FMasquer)();
  void (*FRafraichir)(uint8_t);
  void (*FRetailler)();
};

// The area that answers for a place (1..5): the registered one, else once the areas are set up
// an empty container of the area's colour; nullptr when none.
TZoneEcran* ZoneOnglet(uint8_t Onglet);
// The resource list registered for a kind (1..5), nullptr when none.
TZoneEcran* ZoneListeRessource(uint8_t Genre);

// The dispatcher's state of each area and of each resource list.
struct DescripteurOnglet {
  int32_t DernierSousOnglet = 0;
  TCouleur Couleur = 0;
  // Set up without a registered area: an empty container of its colour stands for it.
  bool ZoneVide = false;
};

struct DescripteurListeRessource {
  QWidget* Liste = nullptr;  // the list control of the resident list form, while a base is loaded
  TypeTableauIndices Selection;  // record numbers of the selected rows
};


extern DescripteurOnglet DescripteursOnglets[6];
extern uint8_t OngletCourant;
extern DescripteurListeRessource DescripteursListesRessources[6];

struct ColonneChoix {
  QString Titre;
  int32_t Largeur;
};

// What the shell asks of the screens that are not areas: the in-place editor of grades, the
// pick-list popup, the start panel and logo, the assignment list, screen facts for the menus.
// Installed once by the program; until then no edit runs and nothing is shown.
class TInterfaceEcrans {
 public:
  virtual ~TInterfaceEcrans() = default;
  virtual bool EditionEnCours() { return false; }
  virtual bool AnnulerEditionEnCours() { return false; }
  // The running entry ended as Entrée ends it; false when its value is refused (the message
  // shown) and the entry goes on.
  virtual bool TerminerEditionEnCours() { return true; }
  // The pick-list popup: its top left point, the caption, the columns (title, width) and the
  // rows' texts; the chosen row from 1, or 0 when cancelled (default: no row can be chosen).
  virtual int32_t ChoisirDansListe(const QPoint& Point, const QString& Titre, const std::vector<ColonneChoix>& Colonnes,
                                   const std::vector<QStringList>& Lignes) {
    return 0;
  }
  virtual void FermerFicheSelection() {}
  virtual void CreerFichesAccueil() {}
  virtual void LibererFichesAccueil() {}
  virtual void AfficherFicheLogo() {}
  virtual void MasquerFicheLogo() {}
  virtual void PlacerFicheLogo() {}
  // Whether the assignment list is shown, and its selected rows.
  virtual bool ListeDevoirsAffichee() { return false; }
  virtual int NombreDevoirsSelectionnes() { return 0; }
  // The teacher extraction of the results area, asked from the teacher list.
  virtual void AfficherExtractionProfesseurs() {}
  // The extraction choice of the assignment list.
  virtual void AfficherExtractionDevoirs() {}
  // The settings dialog on a tab (0 to 5); the position of the level or equivalence left
  // selected, else 0 (default: not shown).
  virtual int32_t AfficherParametres(uint8_t Onglet) { return 0; }
  // The dialog that builds a base from a GEP export folder, made anew and run modally.
  virtual void AfficherConstructionBaseGEP() {}
  // The dialog that replaces the open base's absences by those of a GEP export folder.
  virtual void AfficherImportAbsencesGEP() {}
  // The same dialog, choosing the folder whose students are added to the open base.
  virtual void AfficherImportElevesGEP() {}
  // Archives (true) or restores a base file with its dialogs; the restored base when the user
  // asked to open it (default: nothing done, none).
  virtual QString ArchiverRestaurerBase(bool Archive) { return QString(); }
  // The text import dialog of that kind (5 students, 4 student x group links), modal (default: nothing).
  virtual void AfficherImportASCII(uint8_t Genre) {}
  // The teacher copies' window: folder, progress, merge report (defaults as the model's).
  virtual void ChoisirRepertoireCopies(QString& Dossier) {}
  virtual void PreparerProgression(int32_t Nombre) {}
  virtual void AfficherProfesseurEnCours(const QString& Nom) {}
  virtual void MasquerProgression() {}
  virtual void AfficherBilanFusion(const QString& NomBase, bool& Oui) { Oui = false; }
  // "Edition des appréciations": the generic comments, modal.
  virtual void OuvrirEditionAppreciations() {}
  // Screen facts supplied by the screens that exist.
  virtual void LireEtatEcrans(EtatEcrans& Etat) {}
};

// The installed implementation; nullptr puts back the defaults.
void FixerInterfaceEcrans(TInterfaceEcrans* Interface);
TInterfaceEcrans& InterfaceEcrans();
bool EditionEnCours();
bool AnnulerEditionEnCours();
bool TerminerEditionEnCours();

void PermuterOnglet(uint8_t Onglet, int32_t SousOnglet);
void PermuterListeRessource(uint8_t Genre, TVekPanel* Hote, uint8_t Argument);
void FermerListeRessource();
void RafraichirAffichage(bool ListeSeulement, uint8_t Argument);
void RetaillerAffichage();
void InitialiserOnglets();
void LibererOnglets();
// Resizes the current resource list, its menu command by name run (false when it has none).
void RetaillerListeRessource();
bool ExecuterCommandeListe(const QString& Nom);

// A resource list in area 1 creates, deletes and modifies (title and creation rows fixed);
// elsewhere it only modifies. InterdireEditionListe: no edit at all.
void AutoriserEditionListe(TVekSortedStringList* Liste);
void InterdireEditionListe(TVekSortedStringList* Liste);

// Docks a panel client-aligned into the main window's area, and gives it back.
void AncrerDansPrincipal(QWidget* Panneau);
void RetirerDuPrincipal(QWidget* Panneau, QWidget* Proprietaire);

bool AnnulerLiberationFicheZone(QWidget* Fiche);

// A tabbed area's form, made anew when its area was not the current one (a form whose release
// was deferred is deleted at once).
template <class Fiche>
Fiche& FicheDeZone(Fiche*& Variable, uint8_t Onglet) {
  if (OngletCourant != Onglet || Variable == nullptr) {
    if (Variable != nullptr && AnnulerLiberationFicheZone(Variable)) {
      delete Variable;
      Variable = nullptr;
    }
    OngletCourant = Onglet;
    Variable = new Fiche;
  }
  return *Variable;
}

// An area's tab widget. It paints its frame with the region asked as its painter's own clip
// too: Qt then clips the frame's translucent lines before it rasterises them, rather than
// spreading the whole frame's lines over its drawing threads.
class TOngletsZone : public QTabWidget {
 public:
  using QTabWidget::QTabWidget;

 protected:
  void paintEvent(QPaintEvent* Evenement) override;
};

// Fills a tabbed area's five pages, each a bevel-less panel in bold 12-pixel Arial that lays the
// screen out again before a resize; the teachers' page (1) only for the head. A page change while
// an entry runs cancels the entry and stays on PageCourante; otherwise Changement lays the new
// page out.
void RemplirPagesZone(QTabWidget* Onglets, const QString (&Titres)[5], const char* const (&Noms)[5],
                      std::array<TVekPanel*, 5>& Panneaux, const int& PageCourante,
                      const std::function<void()>& Changement);

// Docks a tabbed area's tabs and shows them on the first visible page from SousOnglet, the
// page laid out by Changement, without the tab widget's own signal.
void MontrerPagesZone(QTabWidget* Onglets, int32_t SousOnglet, const std::function<void()>& Changement);

// Takes a tabbed area's form out of the main window, its resource list closed and its release
// deferred.
void FermerFicheZone(QWidget* Fiche, QTabWidget* Onglets, QWidget** Variable);
template <class Fiche, class Pages>
void FermerFicheZone(Fiche*& Variable, Pages* Fiche::*Onglets) {
  FermerFicheZone(Variable, Variable != nullptr ? Variable->*Onglets : nullptr, reinterpret_cast<QWidget**>(&Variable));
}
