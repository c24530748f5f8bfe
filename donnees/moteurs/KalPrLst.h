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
// The printed widths of a table's columns of print widths Largeurs: each at its LargeurImprimee,
// then a column whose need (Besoins, 0 for none) is wider widened to it, from the room left on
// the page first, then from the columns without a need in proportion to their widths.
std::vector<int32_t> LargeursColonnesListe(const std::vector<int32_t>& Largeurs, const std::vector<int32_t>& Besoins,
                                           int32_t W);
// The printed widths of the columns of the last list page laid out.
extern std::vector<int32_t> DernieresLargeursListe;

// The record numbers each list prints for the request's scope, in print order.
std::vector<uint32_t> MatieresAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> ProfesseursAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> ClassesAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> GroupesAImprimer(const TDemandeImpression& Demande);
std::vector<uint32_t> ElevesAImprimer(const TDemandeImpression& Demande);
