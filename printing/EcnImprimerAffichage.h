// The print command of what is on screen: the settings dialog and engine of the current area
// and resource list.
#pragma once

#include <cstdint>

struct EtatEcrans;
struct TDemandeImpression;
class TInterfaceImpression;

enum class GenreImpression : uint8_t {
  Rien,
  Listes,
  Bulletins,
  NonDisponible,
  Services,
  FichesEleves,
  Resultats,
  Releves,
  Simulations,
  Notes,
  Appreciations
};

// What the print command opens for an area (OngletCourant), a resource list
// (ListeRessourceCourante) and the screens' views; NonDisponible for the dialogs not built yet.
GenreImpression ChoisirImpression(uint8_t Onglet, uint8_t Liste, const EtatEcrans& Ecrans);
// The student sheets' tag of a resource list (groups 12, classes 13, students 14).
int TagImpressionFichesEleves(uint8_t Liste);
// The results' tag of a resource list (subjects 10, teachers 11, groups 12, classes 13).
int TagImpressionResultats(uint8_t Liste);
// The report cards' tag of a resource list (groups 12, classes 13, students 14).
int TagImpressionBulletins(uint8_t Liste);
// The grade statements' tag of a resource list (teachers 11, groups 12, classes 13).
int TagImpressionReleves(uint8_t Liste);

// Opens the dialog of the current area and list, then refreshes the area whatever happened.
void ImprimerAffichage();
// The printing the menus call, installed by the program.
TInterfaceImpression& InterfaceImpressionProgramme();
