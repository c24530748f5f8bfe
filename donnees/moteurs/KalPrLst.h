// The list print engine: the resource lists printed as tables with the columns, order and
// widths chosen in the list print settings dialog, and the students of each chosen class or
// group, one class or group after another.
#pragma once

#include "KalColon.h"
#include "KalPrChoix.h"

#include <QString>

#include <cstdint>
#include <vector>

// The subject work table (KalPrChoix's row); exists only while one subject row is printed.
extern TypeLigneMatiere* TableLigneMatiere;
// The preview-grid pixels of the settings dialog that stand for the printable width.
extern int32_t LargeurReference;
// The catalogue records of a print kind in rank order.
std::vector<TypeColonne> ColonnesDuGenre(uint8_t Genre);

// The procedure that gives the current student's text of a student column, by the word after
// its prefix ("Nom", "NoNation"...), as the student list shows it; nullptr for a column no list
// prints.
void (*ProcedureColonneEleve(const QString& Mot))(QString&);

// Runs the subjects engine under the wait window ("Aucune donnée!" without any subject).
void ImprimerListeMatieres(const TDemandeImpression& Demande);
// Runs MoteurListeRessources under the wait window.
void ImprimerListeRessources(const TDemandeImpression& Demande);
// The engine of the request's resource list.
void MoteurListeRessources(const TDemandeImpression& Demande);
void MoteurListeMatieres(const TDemandeImpression& Demande);
void MoteurListeProfesseurs(const TDemandeImpression& Demande);
void MoteurListeGroupes(const TDemandeImpression& Demande);
void MoteurListeClasses(const TDemandeImpression& Demande);
void MoteurListeEleves(const TDemandeImpression& Demande);
// The students of each class (VarianteListes 6) or group (5) of the choice.
void MoteurListeElevesParClasseOuGroupe(const TDemandeImpression& Demande);

// The printed width in printer pixels of a column of print width Largeur, for a usable width W.
int32_t LargeurImprimee(int32_t Largeur, int32_t W);
// What a printed column needs, in printer pixels.
struct BesoinColonneListe {
  int32_t Largeur = 0;   // the width the dialog gives it (LargeurImprimee)
  int32_t Entier = 0;    // its title and every cell whole in the list's font
  int32_t Plancher = 0;  // the same at the legible floor
  int32_t Minimum = 0;   // the narrowest it prints: Plancher, less for names (cut as on screen)
  bool Nomme = false;    // names the student: narrowed before the other columns
  bool Repete = false;   // opens each further band, so that its rows read whose they are
};
// The columns of one band of a page (their ranks among the printed columns, in print order)
// and their printed widths.
struct BandeListe {
  std::vector<std::size_t> Colonnes;
  std::vector<int32_t> Largeurs;
};
// The bands the columns are printed in, each no wider than W: as many columns in rank order
// as fit at their minimum, the further bands opened by the repeated columns. In a band each
// column starts at the widest of its dialog width and its whole need; when they overflow W,
// room beyond the whole needs goes first, then names go down to the floor, then the other
// columns, then names are cut down to their minimum.
std::vector<BandeListe> BandesColonnesListe(const std::vector<BesoinColonneListe>& Colonnes, int32_t W);
// The bands of the last list page laid out, and the widths of its first band.
extern std::vector<BandeListe> DernieresBandesListe;
extern std::vector<int32_t> DernieresLargeursListe;

// The record numbers each list prints for the request's scope, in print order.
std::vector<uint32_t> MatieresAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> ProfesseursAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> ClassesAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> GroupesAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> ElevesAImprimer(const TDemandeImpression& Demande);
