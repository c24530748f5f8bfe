// The area dispatcher: one table entry per area (1 RESSOURCES ... 5 BULLETINS) and one per
// resource list (1 subjects ... 5 students), whose operations the screens supply, so that
// the shell and the menus switch, refresh and resize what is shown without knowing the screens.
#pragma once

#include "Couleurs.h"
#include "KalShell.h"
#include "Longset.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class TVekPanel;
class TVekSortedStringList;

struct DescripteurOnglet {
  int32_t DernierSousOnglet = 0;
  TCouleur Couleur = 0;
  std::function<void(QWidget* Principal, int32_t SousOnglet)> Afficher;
  std::function<void()> Masquer;
  std::function<void(uint8_t Argument)> Rafraichir;
  std::function<void()> Retailler;
};

struct DescripteurListeRessource {
  QWidget* Liste = nullptr;  // the list control of the resident list form
  TypeTableauIndices Selection;  // record numbers of the selected rows
  std::function<void(TVekPanel* Hote, uint8_t Argument)> Activer;
  std::function<void()> Rafraichir;
  std::function<void()> Desactiver;
  std::function<void(TypeTableauIndices& Ensemble)> SauverSelection;
  std::function<void(const TypeTableauIndices& Ensemble)> RestaurerSelection;
  // Empties the list control's own selection (supplied with the list).
  std::function<void()> ViderListe;
};

enum : uint8_t { OngletAucun = 0, OngletRessources = 1, OngletServices = 2, OngletNotes = 3, OngletResultats = 4, OngletBulletins = 5 };

extern DescripteurOnglet DescripteursOnglets[6];
extern uint8_t OngletCourant;
extern DescripteurListeRessource DescripteursListesRessources[6];

// What the screens supply at start-up: InitialiserOnglets fills the tables from these.
// An area without operations gets an empty container of its colour.
extern DescripteurOnglet OperationsOnglets[6];
extern DescripteurListeRessource OperationsListesRessources[6];
// The view tables of the screens' containers, set up again at each load and closed at each unload.
extern std::function<void()> InitialiserVues;
extern std::function<void()> FermerVues;

// The in-place editor of grades answers these; until it exists no edit ever runs.
extern std::function<bool()> EditionEnCours;
extern std::function<bool()> AnnulerEditionEnCours;

void PermuterOnglet(uint8_t Onglet, int32_t SousOnglet);
void PermuterListeRessource(uint8_t Genre, TVekPanel* Hote, uint8_t Argument);
void FermerListeRessource();
void RafraichirAffichage(bool ListeSeulement, uint8_t Argument);
void RetaillerAffichage();
void InitialiserOnglets();
void LibererOnglets();

// A resource list in area 1 creates, deletes and modifies (title and creation rows fixed);
// elsewhere it only modifies. InterdireEditionListe: no edit at all.
void AutoriserEditionListe(TVekSortedStringList* Liste);
void InterdireEditionListe(TVekSortedStringList* Liste);

// Docks a panel client-aligned into the main window's area, and gives it back.
void AncrerDansPrincipal(QWidget* Panneau);
void RetirerDuPrincipal(QWidget* Panneau, QWidget* Proprietaire);
