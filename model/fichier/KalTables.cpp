/*
 * Treats the 43 tables of a base alike through an array of descriptions, and converts references
 * between record numbers, which hold in memory, and identifiers, which hold in a file. Whole-base
 * operations walk the array to create, destroy, exchange or reposition the tables. A conversion
 * takes the quickest route available: frozen arrays, arrays kept during a save, a directory built
 * after repeated requests, or a move of the table itself. The arrays and directories are tied to a
 * table pointer and a version, and are made again when either differs. The tables, StatutTable and
 * the active arrays are global state.
 */
#include "KalTables.h"

#include "KalCorrespondances.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalAbsence.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalColon.h"
#include "KalDepartement.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalMotifDAbsence.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalPays.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalRelationMatiereMEF.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationPeriodeService.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalResponsable.h"
#include "KalSequenceAbsence.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalSituation.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTelephoneEleve.h"

#include "TableInd.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

BlocCompteurs NombresEnregistrements;
// One counter per table, in slots numbered from 1. CreerToutesTables sets them to zero and
// AjusterDerniersIdentifiants raises them to the identifiers really present.
BlocCompteurs DerniersIdentifiants;
BlocCompteurs DerniersIdentifiantsOrigine;
std::unique_ptr<TypeListesCopie> ListesCopieProfesseur;

namespace {

// In file order.
const DescriptionTable Descriptions[NombreSections] = {
    {SectionCivilites, sizeof(TypeCivilite), [] { return static_cast<void*>(TableCivilites); }, CreerTableCivilites, DetruireTableCivilites,
     EmpilerPositionCivilites, DepilerPositionCivilites, NombreCivilites, TailleCivilites, LireTableCivilites, EcrireTableCivilites,
     [](void* p) { return static_cast<void*>(std::exchange(TableCivilites, static_cast<TypeCivilite*>(p))); }},
    {SectionNiveaux, sizeof(TypeNiveau), [] { return static_cast<void*>(TableNiveaux); }, CreerTableNiveaux, DetruireTableNiveaux,
     EmpilerPositionNiveaux, DepilerPositionNiveaux, NombreNiveaux, TailleNiveaux, LireTableNiveaux, EcrireTableNiveaux,
     [](void* p) { return static_cast<void*>(std::exchange(TableNiveaux, static_cast<TypeNiveau*>(p))); }},
    {SectionBulletins, sizeof(TypeBulletin), [] { return static_cast<void*>(TableBulletins); }, CreerTableBulletins, DetruireTableBulletins,
     EmpilerPositionBulletins, DepilerPositionBulletins, NombreBulletins, TailleBulletins, LireTableBulletins, EcrireTableBulletins,
     [](void* p) { return static_cast<void*>(std::exchange(TableBulletins, static_cast<TypeBulletin*>(p))); }},
    {SectionProfesseurs, sizeof(TypeProfesseur), [] { return static_cast<void*>(TableProfesseurs); }, CreerTableProfesseurs, DetruireTableProfesseurs,
     EmpilerPositionProfesseurs, DepilerPositionProfesseurs, NombreProfesseurs, TailleProfesseurs, LireTableProfesseurs, EcrireTableProfesseurs,
     [](void* p) { return static_cast<void*>(std::exchange(TableProfesseurs, static_cast<TypeProfesseur*>(p))); }},
    {SectionClasses, sizeof(TypeClasse), [] { return static_cast<void*>(TableClasses); }, CreerTableClasses, DetruireTableClasses,
     EmpilerPositionClasses, DepilerPositionClasses, NombreClasses, TailleClasses, LireTableClasses, EcrireTableClasses,
     [](void* p) { return static_cast<void*>(std::exchange(TableClasses, static_cast<TypeClasse*>(p))); }},
    {SectionGroupes, sizeof(TypeGroupe), [] { return static_cast<void*>(TableGroupes); }, CreerTableGroupes, DetruireTableGroupes,
     EmpilerPositionGroupes, DepilerPositionGroupes, NombreGroupes, TailleGroupes, LireTableGroupes, EcrireTableGroupes,
     [](void* p) { return static_cast<void*>(std::exchange(TableGroupes, static_cast<TypeGroupe*>(p))); }},
    {SectionMetaMatieres, sizeof(TypeMetaMatiere), [] { return static_cast<void*>(TableMetaMatieres); }, CreerTableMetaMatieres, DetruireTableMetaMatieres,
     EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres, NombreMetaMatieres, TailleMetaMatieres, LireTableMetaMatieres, EcrireTableMetaMatieres,
     [](void* p) { return static_cast<void*>(std::exchange(TableMetaMatieres, static_cast<TypeMetaMatiere*>(p))); }},
    {SectionSurMatieres, sizeof(TypeSurMatiere), [] { return static_cast<void*>(TableSurMatieres); }, CreerTableSurMatieres, DetruireTableSurMatieres,
     EmpilerPositionSurMatieres, DepilerPositionSurMatieres, NombreSurMatieres, TailleSurMatieres, LireTableSurMatieres, EcrireTableSurMatieres,
     [](void* p) { return static_cast<void*>(std::exchange(TableSurMatieres, static_cast<TypeSurMatiere*>(p))); }},
    {SectionMatieres, sizeof(TypeMatiere), [] { return static_cast<void*>(TableMatieres); }, CreerTableMatieres, DetruireTableMatieres,
     EmpilerPositionMatieres, DepilerPositionMatieres, NombreMatieres, TailleMatieres, LireTableMatieres, EcrireTableMatieres,
     [](void* p) { return static_cast<void*>(std::exchange(TableMatieres, static_cast<TypeMatiere*>(p))); }},
    {SectionSousMatieres, sizeof(TypeSousMatiere), [] { return static_cast<void*>(TableSousMatieres); }, CreerTableSousMatieres, DetruireTableSousMatieres,
     EmpilerPositionSousMatieres, DepilerPositionSousMatieres, NombreSousMatieres, TailleSousMatieres, LireTableSousMatieres, EcrireTableSousMatieres,
     [](void* p) { return static_cast<void*>(std::exchange(TableSousMatieres, static_cast<TypeSousMatiere*>(p))); }},
    {SectionRelationsNiveauMetaMatiere, sizeof(TypeRelationNiveauMetaMatiere), [] { return static_cast<void*>(TableRelationsNiveauMetaMatiere); }, CreerTableRelationsNiveauMetaMatiere, DetruireTableRelationsNiveauMetaMatiere,
     EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere, NombreRelationsNiveauMetaMatiere, TailleRelationsNiveauMetaMatiere, LireTableRelationsNiveauMetaMatiere, EcrireTableRelationsNiveauMetaMatiere,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsNiveauMetaMatiere, static_cast<TypeRelationNiveauMetaMatiere*>(p))); }},
    {SectionRelationsProfMetaMatiere, sizeof(TypeRelationProfMetaMatiere), [] { return static_cast<void*>(TableRelationsProfMetaMatiere); }, CreerTableRelationsProfMetaMatiere, DetruireTableRelationsProfMetaMatiere,
     EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere, NombreRelationsProfMetaMatiere, TailleRelationsProfMetaMatiere, LireTableRelationsProfMetaMatiere, EcrireTableRelationsProfMetaMatiere,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsProfMetaMatiere, static_cast<TypeRelationProfMetaMatiere*>(p))); }},
    {SectionMEF, sizeof(TypeMEF), [] { return static_cast<void*>(TableMEF); }, CreerTableMEF, DetruireTableMEF,
     EmpilerPositionMEF, DepilerPositionMEF, NombreMEF, TailleMEF, LireTableMEF, EcrireTableMEF,
     [](void* p) { return static_cast<void*>(std::exchange(TableMEF, static_cast<TypeMEF*>(p))); }},
    {SectionRelationsClasseMEF, sizeof(TypeRelationClasseMEF), [] { return static_cast<void*>(TableRelationsClasseMEF); }, CreerTableRelationsClasseMEF, DetruireTableRelationsClasseMEF,
     EmpilerPositionRelationsClasseMEF, DepilerPositionRelationsClasseMEF, NombreRelationsClasseMEF, TailleRelationsClasseMEF, LireTableRelationsClasseMEF, EcrireTableRelationsClasseMEF,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsClasseMEF, static_cast<TypeRelationClasseMEF*>(p))); }},
    {SectionRelationsMatiereMEF, sizeof(TypeRelationMatiereMEF), [] { return static_cast<void*>(TableRelationsMatiereMEF); }, CreerTableRelationsMatiereMEF, DetruireTableRelationsMatiereMEF,
     EmpilerPositionRelationsMatiereMEF, DepilerPositionRelationsMatiereMEF, NombreRelationsMatiereMEF, TailleRelationsMatiereMEF, LireTableRelationsMatiereMEF, EcrireTableRelationsMatiereMEF,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsMatiereMEF, static_cast<TypeRelationMatiereMEF*>(p))); }},
    {SectionEtablissements, sizeof(TypeEtablissement), [] { return static_cast<void*>(TableEtablissements); }, CreerTableEtablissements, DetruireTableEtablissements,
     EmpilerPositionEtablissements, DepilerPositionEtablissements, NombreEtablissements, TailleEtablissements, LireTableEtablissements, EcrireTableEtablissements,
     [](void* p) { return static_cast<void*>(std::exchange(TableEtablissements, static_cast<TypeEtablissement*>(p))); }},
    {SectionPays, sizeof(TypePays), [] { return static_cast<void*>(TablePays); }, CreerTablePays, DetruireTablePays,
     EmpilerPositionPays, DepilerPositionPays, NombrePays, TaillePays, LireTablePays, EcrireTablePays,
     [](void* p) { return static_cast<void*>(std::exchange(TablePays, static_cast<TypePays*>(p))); }},
    {SectionDepartements, sizeof(TypeDepartement), [] { return static_cast<void*>(TableDepartements); }, CreerTableDepartements, DetruireTableDepartements,
     EmpilerPositionDepartements, DepilerPositionDepartements, NombreDepartements, TailleDepartements, LireTableDepartements, EcrireTableDepartements,
     [](void* p) { return static_cast<void*>(std::exchange(TableDepartements, static_cast<TypeDepartement*>(p))); }},
    {SectionLieux, sizeof(TypeLieu), [] { return static_cast<void*>(TableLieux); }, CreerTableLieux, DetruireTableLieux,
     EmpilerPositionLieux, DepilerPositionLieux, NombreLieux, TailleLieux, LireTableLieux, EcrireTableLieux,
     [](void* p) { return static_cast<void*>(std::exchange(TableLieux, static_cast<TypeLieu*>(p))); }},
    {SectionEnumerations, sizeof(TypeEnumeration), [] { return static_cast<void*>(TableEnumerations); }, CreerTableEnumerations, DetruireTableEnumerations,
     EmpilerPositionEnumerations, DepilerPositionEnumerations, NombreEnumerations, TailleEnumerations, LireTableEnumerations, EcrireTableEnumerations,
     [](void* p) { return static_cast<void*>(std::exchange(TableEnumerations, static_cast<TypeEnumeration*>(p))); }},
    {SectionSituations, sizeof(TypeSituation), [] { return static_cast<void*>(TableSituations); }, CreerTableSituations, DetruireTableSituations,
     EmpilerPositionSituations, DepilerPositionSituations, NombreSituations, TailleSituations, LireTableSituations, EcrireTableSituations,
     [](void* p) { return static_cast<void*>(std::exchange(TableSituations, static_cast<TypeSituation*>(p))); }},
    {SectionResponsables, sizeof(TypeResponsable), [] { return static_cast<void*>(TableResponsables); }, CreerTableResponsables, DetruireTableResponsables,
     EmpilerPositionResponsables, DepilerPositionResponsables, NombreResponsables, TailleResponsables, LireTableResponsables, EcrireTableResponsables,
     [](void* p) { return static_cast<void*>(std::exchange(TableResponsables, static_cast<TypeResponsable*>(p))); }},
    {SectionEleves, sizeof(TypeEleve), [] { return static_cast<void*>(TableEleves); }, CreerTableEleves, DetruireTableEleves,
     EmpilerPositionEleves, DepilerPositionEleves, NombreEleves, TailleEleves, LireTableEleves, EcrireTableEleves,
     [](void* p) { return static_cast<void*>(std::exchange(TableEleves, static_cast<TypeEleve*>(p))); }},
    {SectionTelephonesEleve, sizeof(TypeTelephoneEleve), [] { return static_cast<void*>(TableTelephonesEleve); }, CreerTableTelephonesEleve, DetruireTableTelephonesEleve,
     EmpilerPositionTelephonesEleve, DepilerPositionTelephonesEleve, NombreTelephonesEleve, TailleTelephonesEleve, LireTableTelephonesEleve, EcrireTableTelephonesEleve,
     [](void* p) { return static_cast<void*>(std::exchange(TableTelephonesEleve, static_cast<TypeTelephoneEleve*>(p))); }},
    {SectionRelationsMatiereEleve, sizeof(TypeRelationMatiereEleve), [] { return static_cast<void*>(TableRelationsMatiereEleve); }, CreerTableRelationsMatiereEleve, DetruireTableRelationsMatiereEleve,
     EmpilerPositionRelationsMatiereEleve, DepilerPositionRelationsMatiereEleve, NombreRelationsMatiereEleve, TailleRelationsMatiereEleve, LireTableRelationsMatiereEleve, EcrireTableRelationsMatiereEleve,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsMatiereEleve, static_cast<TypeRelationMatiereEleve*>(p))); }},
    {SectionRelationsClasseEleve, sizeof(TypeRelationClasseEleve), [] { return static_cast<void*>(TableRelationsClasseEleve); }, CreerTableRelationsClasseEleve, DetruireTableRelationsClasseEleve,
     EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve, NombreRelationsClasseEleve, TailleRelationsClasseEleve, LireTableRelationsClasseEleve, EcrireTableRelationsClasseEleve,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsClasseEleve, static_cast<TypeRelationClasseEleve*>(p))); }},
    {SectionPeriodes, sizeof(TypePeriode), [] { return static_cast<void*>(TablePeriodes); }, CreerTablePeriodes, DetruireTablePeriodes,
     EmpilerPositionPeriodes, DepilerPositionPeriodes, NombrePeriodes, TaillePeriodes, LireTablePeriodes, EcrireTablePeriodes,
     [](void* p) { return static_cast<void*>(std::exchange(TablePeriodes, static_cast<TypePeriode*>(p))); }},
    {SectionServices, sizeof(TypeService), [] { return static_cast<void*>(TableServices); }, CreerTableServices, DetruireTableServices,
     EmpilerPositionServices, DepilerPositionServices, NombreServices, TailleServices, LireTableServices, EcrireTableServices,
     [](void* p) { return static_cast<void*>(std::exchange(TableServices, static_cast<TypeService*>(p))); }},
    {SectionRelationsPeriodeService, sizeof(TypeRelationPeriodeService), [] { return static_cast<void*>(TableRelationsPeriodeService); }, CreerTableRelationsPeriodeService, DetruireTableRelationsPeriodeService,
     EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService, NombreRelationsPeriodeService, TailleRelationsPeriodeService, LireTableRelationsPeriodeService, EcrireTableRelationsPeriodeService,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsPeriodeService, static_cast<TypeRelationPeriodeService*>(p))); }},
    {SectionRelationsEleveService, sizeof(TypeRelationEleveService), [] { return static_cast<void*>(TableRelationsEleveService); }, CreerTableRelationsEleveService, DetruireTableRelationsEleveService,
     EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService, NombreRelationsEleveService, TailleRelationsEleveService, LireTableRelationsEleveService, EcrireTableRelationsEleveService,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsEleveService, static_cast<TypeRelationEleveService*>(p))); }},
    {SectionDevoirs, sizeof(TypeDevoir), [] { return static_cast<void*>(TableDevoirs); }, CreerTableDevoirs, DetruireTableDevoirs,
     EmpilerPositionDevoirs, DepilerPositionDevoirs, NombreDevoirs, TailleDevoirs, LireTableDevoirs, EcrireTableDevoirs,
     [](void* p) { return static_cast<void*>(std::exchange(TableDevoirs, static_cast<TypeDevoir*>(p))); }},
    {SectionRelationsDevoirService, sizeof(TypeRelationDevoirService), [] { return static_cast<void*>(TableRelationsDevoirService); }, CreerTableRelationsDevoirService, DetruireTableRelationsDevoirService,
     EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService, NombreRelationsDevoirService, TailleRelationsDevoirService, LireTableRelationsDevoirService, EcrireTableRelationsDevoirService,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsDevoirService, static_cast<TypeRelationDevoirService*>(p))); }},
    {SectionRelationsGroupeClasse, sizeof(TypeRelationGroupeClasse), [] { return static_cast<void*>(TableRelationsGroupeClasse); }, CreerTableRelationsGroupeClasse, DetruireTableRelationsGroupeClasse,
     EmpilerPositionRelationsGroupeClasse, DepilerPositionRelationsGroupeClasse, NombreRelationsGroupeClasse, TailleRelationsGroupeClasse, LireTableRelationsGroupeClasse, EcrireTableRelationsGroupeClasse,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsGroupeClasse, static_cast<TypeRelationGroupeClasse*>(p))); }},
    {SectionRelationsGroupeEleve, sizeof(TypeRelationGroupeEleve), [] { return static_cast<void*>(TableRelationsGroupeEleve); }, CreerTableRelationsGroupeEleve, DetruireTableRelationsGroupeEleve,
     EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve, NombreRelationsGroupeEleve, TailleRelationsGroupeEleve, LireTableRelationsGroupeEleve, EcrireTableRelationsGroupeEleve,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsGroupeEleve, static_cast<TypeRelationGroupeEleve*>(p))); }},
    {SectionNotesDEleve, sizeof(TypeNoteDEleve), [] { return static_cast<void*>(TableNotesDEleve); }, CreerTableNotesDEleve, DetruireTableNotesDEleve,
     EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve, NombreNotesDEleve, TailleNotesDEleve, LireTableNotesDEleve, EcrireTableNotesDEleve,
     [](void* p) { return static_cast<void*>(std::exchange(TableNotesDEleve, static_cast<TypeNoteDEleve*>(p))); }},
    {SectionAppreciations, sizeof(TypeAppreciation), [] { return static_cast<void*>(TableAppreciations); }, CreerTableAppreciations, DetruireTableAppreciations,
     EmpilerPositionAppreciations, DepilerPositionAppreciations, NombreAppreciations, TailleAppreciations, LireTableAppreciations, EcrireTableAppreciations,
     [](void* p) { return static_cast<void*>(std::exchange(TableAppreciations, static_cast<TypeAppreciation*>(p))); }},
    {SectionSimulations, sizeof(TypeSimulation), [] { return static_cast<void*>(TableSimulations); }, CreerTableSimulations, DetruireTableSimulations,
     EmpilerPositionSimulations, DepilerPositionSimulations, NombreSimulations, TailleSimulations, LireTableSimulations, EcrireTableSimulations,
     [](void* p) { return static_cast<void*>(std::exchange(TableSimulations, static_cast<TypeSimulation*>(p))); }},
    {SectionCoefficientsGeneraux, sizeof(TypeCoefficientGeneral), [] { return static_cast<void*>(TableCoefficientsGeneraux); }, CreerTableCoefficientsGeneraux, DetruireTableCoefficientsGeneraux,
     EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux, NombreCoefficientsGeneraux, TailleCoefficientsGeneraux, LireTableCoefficientsGeneraux, EcrireTableCoefficientsGeneraux,
     [](void* p) { return static_cast<void*>(std::exchange(TableCoefficientsGeneraux, static_cast<TypeCoefficientGeneral*>(p))); }},
    {SectionRelationsClasseSimulation, sizeof(TypeRelationClasseSimulation), [] { return static_cast<void*>(TableRelationsClasseSimulation); }, CreerTableRelationsClasseSimulation, DetruireTableRelationsClasseSimulation,
     EmpilerPositionRelationsClasseSimulation, DepilerPositionRelationsClasseSimulation, NombreRelationsClasseSimulation, TailleRelationsClasseSimulation, LireTableRelationsClasseSimulation, EcrireTableRelationsClasseSimulation,
     [](void* p) { return static_cast<void*>(std::exchange(TableRelationsClasseSimulation, static_cast<TypeRelationClasseSimulation*>(p))); }},
    {SectionJoursFeries, sizeof(TypeJourFerie), [] { return static_cast<void*>(TableJoursFeries); }, CreerTableJoursFeries, DetruireTableJoursFeries,
     EmpilerPositionJoursFeries, DepilerPositionJoursFeries, NombreJoursFeries, TailleJoursFeries, LireTableJoursFeries, EcrireTableJoursFeries,
     [](void* p) { return static_cast<void*>(std::exchange(TableJoursFeries, static_cast<TypeJourFerie*>(p))); }},
    {SectionMotifsDAbsence, sizeof(TypeMotifDAbsence), [] { return static_cast<void*>(TableMotifsDAbsence); }, CreerTableMotifsDAbsence, DetruireTableMotifsDAbsence,
     EmpilerPositionMotifsDAbsence, DepilerPositionMotifsDAbsence, NombreMotifsDAbsence, TailleMotifsDAbsence, LireTableMotifsDAbsence, EcrireTableMotifsDAbsence,
     [](void* p) { return static_cast<void*>(std::exchange(TableMotifsDAbsence, static_cast<TypeMotifDAbsence*>(p))); }},
    {SectionSequencesAbsence, sizeof(TypeSequenceAbsence), [] { return static_cast<void*>(TableSequencesAbsence); }, CreerTableSequencesAbsence, DetruireTableSequencesAbsence,
     EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence, NombreSequencesAbsence, TailleSequencesAbsence, LireTableSequencesAbsence, EcrireTableSequencesAbsence,
     [](void* p) { return static_cast<void*>(std::exchange(TableSequencesAbsence, static_cast<TypeSequenceAbsence*>(p))); }},
    {SectionAbsences, sizeof(TypeAbsence), [] { return static_cast<void*>(TableAbsences); }, CreerTableAbsences, DetruireTableAbsences,
     EmpilerPositionAbsences, DepilerPositionAbsences, NombreAbsences, TailleAbsences, LireTableAbsences, EcrireTableAbsences,
     [](void* p) { return static_cast<void*>(std::exchange(TableAbsences, static_cast<TypeAbsence*>(p))); }},
};

// Creation order: the absences before the time slots.
constexpr int32_t OrdreCreation[NombreSections] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                   16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                   31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 42};

}  // namespace

// Sections are numbered from 1 while the array starts at 0, so section 1 is row 0 and section 43
// is row 42. This works only while the rows stay in the order of the section numbers: a row
// inserted elsewhere would make other sections use the wrong table. Loops in this code that index
// Descriptions directly skip the range test because their numbers come from 1 to NombreSections or
// from OrdreCreation.
const DescriptionTable& DescriptionSection(int32_t Section) {
  if (Section < 1 || Section > NombreSections) throw std::out_of_range("section de base inconnue");
  return Descriptions[Section - 1];
}

// The pointer is read from the table's global at each call, since creating, destroying or
// exchanging tables changes it. It can be null when the table does not exist, so the conversions
// below test it; an unknown section throws.
void* TamponSection(int32_t Section) { return DescriptionSection(Section).Tampon(); }

// Starts again from empty tables: whatever was loaded is destroyed first, so nothing of the
// previous base survives. Pointers to table buffers obtained before this call must not be used
// after it.
void CreerToutesTables() {
  DetruireToutesTables();
  // Reset before the creations, so that the new tables do not go on from the identifiers of the
  // previous base.
  DerniersIdentifiants = {};
  DerniersIdentifiantsOrigine = {};
  for (int32_t s : OrdreCreation) Descriptions[s - 1].Creer();
  NommerCatalogueColonnes();
  CreerCatalogueColonnes();
  ReinitialiserColonnesEcran();
  ReinitialiserColonnesImpression();
}

// Also runs when only some tables exist, as after a failed creation in TablesMisesDeCote, so each
// Detruire function has to accept a table that is absent.
void DetruireToutesTables() {
  for (const DescriptionTable& d : Descriptions) d.Detruire();
}

// Gives the program a fresh set of empty tables while the present ones wait in this object. Only
// pointers are exchanged and no record is copied, so the cost does not depend on the size of the
// base. The tables set aside come back when the object is destroyed.
TablesMisesDeCote::TablesMisesDeCote() {
  // Passing nullptr takes the table out of its global and returns it. The globals must be empty
  // before Creer and DetruireToutesTables run, otherwise these would work on the tables being set
  // aside.
  for (int32_t s = 1; s <= NombreSections; ++s) Tables[static_cast<std::size_t>(s - 1)] = Descriptions[s - 1].Echanger(nullptr);
  try {
    for (int32_t s : OrdreCreation) Descriptions[s - 1].Creer();
  } catch (...) {
    // A constructor that throws does not get its destructor run, so the restoration is done here:
    // the tables already created are destroyed, the former pointers put back, and the error passed
    // on to the caller.
    DetruireToutesTables();
    for (int32_t s = 1; s <= NombreSections; ++s) Descriptions[s - 1].Echanger(Tables[static_cast<std::size_t>(s - 1)]);
    throw;
  }
}

// The temporary tables are destroyed before the pointers return. In the other order the tables set
// aside would be the ones destroyed, and the temporary ones would be lost. Nested objects must end
// in the reverse order of their creation, as scopes make them do.
TablesMisesDeCote::~TablesMisesDeCote() {
  DetruireToutesTables();
  // The value returned by Echanger can be ignored, since the table it stood for has just been
  // destroyed.
  for (int32_t s = 1; s <= NombreSections; ++s) Descriptions[s - 1].Echanger(Tables[static_cast<std::size_t>(s - 1)]);
}

// To be paired with DepilerPositionsToutesTables. Both walk OrdreCreation, which names each
// section once, so one pair pushes and pops one position per table.
void EmpilerPositionsToutesTables() {
  for (int32_t s : OrdreCreation) Descriptions[s - 1].Empiler();
}

void DepilerPositionsToutesTables() {
  for (int32_t s : OrdreCreation) Descriptions[s - 1].Depiler();
}

// Raises each counter to the highest identifier stored in its table, so that a new record does not
// receive one already used. Counters are not lowered: with a highest identifier of 40, a counter
// of 12 becomes 40 and one of 50 stays at 50, which keeps the identifiers of deleted last records
// from being given again.
void AjusterDerniersIdentifiants() {
  for (int32_t s = 1; s <= NombreSections; ++s) {
    const DescriptionTable& d = DescriptionSection(s);
    void* table = d.Tampon();
    // An absent or empty table has no last record, and its counter stays as it is.
    if (table == nullptr || d.Nombre() == 0) continue;
    uint32_t plusGrand = 0;
    {
      // Finding the last record moves the table. The guard saves the position and gives it back at
      // the end of this block, after the identifier has been copied out of the buffer.
      GardePosition garde(d.Empiler, d.Depiler);
      // Order 1 is that of the identifiers, the one ChercherParIdentifiant searches too, so its
      // last record holds the highest.
      DernierEnregistrement(table, 1);
      // The identifier is the first four bytes of a record, whatever its type. If no record was
      // reached plusGrand stays 0, which cannot raise a counter.
      if (StatutTable > 0) std::memcpy(&plusGrand, table, sizeof plusGrand);
    }
    // The slot comes from SlotDeSection and not from s: the layout of the counters is a matter of
    // its own. The reference makes the assignment below change the block itself.
    int32_t& compteur = DerniersIdentifiants[SlotDeSection(s)];
    // Identifiers are unsigned and counters signed, so the comparison is made in 64 bits and
    // limited to 2,147,483,647. An identifier of 3,000,000,000 would otherwise turn into a
    // negative counter.
    const int64_t plafond = std::numeric_limits<int32_t>::max();
    compteur = static_cast<int32_t>(std::max<int64_t>(compteur, std::min<int64_t>(plusGrand, plafond)));
  }
  // The default periods own the identifiers 1 to 9, present or not.
  CompteurPeriodes = std::max(CompteurPeriodes, int32_t{9});
}

// Reads as many counters as the file's version holds: 41, 42 or 43. The stream has to advance by
// exactly that number, or what follows would be read from the wrong place.
void LireCompteurs(TFluxLecture& Flux, BlocCompteurs& Bloc, const ContexteLecture& Contexte) {
  // Slots that an older file does not hold stay at zero: 1 and 43 in the first case below, 43 in
  // the second.
  Bloc = {};
  if (Contexte.AnterieureA(1, 0, 4, 0)) {
    // 41 counters, from the levels on: no civilities, no time slots.
    for (int32_t slot = 2; slot <= 42; ++slot) Bloc[slot] = Flux.LireEntier();
  } else if (Contexte.AnterieureA(1, 0, 7, 0)) {
    for (int32_t slot = 1; slot <= 42; ++slot) Bloc[slot] = Flux.LireEntier();
  } else {
    for (int32_t slot = 1; slot <= NombreSections; ++slot) Bloc[slot] = Flux.LireEntier();
  }
}

// Writes the present form only, all 43 slots in order. It must stay in step with the last case of
// LireCompteurs; a change of the number or order needs a new version case there.
void EcrireCompteurs(TFluxEcriture& Flux, const BlocCompteurs& Bloc) {
  for (int32_t slot = 1; slot <= NombreSections; ++slot) Flux.EcrireEntier(Bloc[slot]);
}

// Lists already present are released first, so calling this again starts from empty sets. The new
// object belongs to the caller's pointer.
void InitialiserListesCopie(std::unique_ptr<TypeListesCopie>& Listes) {
  LibererListesCopie(Listes);
  Listes = std::make_unique<TypeListesCopie>();
  for (TypeTableauIndices& e : Listes->Ensembles) InitialiserEnsemble(e);
}

// Each set is released through LibererEnsemble before the object that holds them goes. A null
// pointer is accepted, and the pointer is null afterwards, so a second call does nothing.
void LibererListesCopie(std::unique_ptr<TypeListesCopie>& Listes) {
  if (!Listes) return;
  for (TypeTableauIndices& e : Listes->Ensembles) LibererEnsemble(e);
  Listes.reset();
}

// The search key is passed in the record buffer: the identifier overwrites the first field, then
// index 1 is searched. The current record's buffer is thus altered and the table may move, so a
// caller that needs its position must note the number before and return to it after, as
// EnregistrementDIdentifiant does.
int32_t ChercherParIdentifiant(void* Table, uint32_t Identifiant) {
  EcrireCardinalChamp(Table, Identifiant);
  ChercherCle(Table, 1);
  return StatutTable;
}

namespace {

// Non-null only during the life of an owning IdentifiantsDeSauvegarde; this is what switches the
// conversions to the arrays.
std::array<IdentifiantsDeSauvegarde::Tableau, NombreSections>* TableauxActifs = nullptr;

// Returns the arrays of a section, filled again if the table has changed since they were made.
// TableauxActifs must not be null, which both callers check. A reference to the result stays in
// place, but its contents are replaced at the next refill.
const IdentifiantsDeSauvegarde::Tableau& TableauAJour(int32_t Section, void* Table) {
  IdentifiantsDeSauvegarde::Tableau& t = (*TableauxActifs)[static_cast<std::size_t>(Section - 1)];
  const uint64_t version = VersionTable(Table);
  // The version alone is not enough: tables can be exchanged, and another table could show the
  // same version.
  if (t.Table == Table && t.Version == version) return t;
  const uint32_t plusHaut = NumeroMaximalTable(Table);
  t.Table = Table;
  t.Version = version;
  // One more than the highest number, so that a record number is directly an index: if the highest
  // is 5 there are 6 places, 0 to 5. Reassigning also clears what an earlier table left.
  t.Identifiants.assign(plusHaut + 1, 0);
  t.Vivants.assign(plusHaut + 1, 0);
  PourChaqueStocke(Table, [&t](uint32_t n, const uint8_t* r) {
    t.Identifiants[n] = LireCardinalChamp(r);
    // Kept apart from the identifier, so that a stored record whose identifier is 0 differs from a
    // number with no record.
    t.Vivants[n] = 1;
  });
  return t;
}

std::array<SectionFigee, NombreSections> Figees;

}  // namespace

// Set while an active IdentifiantsFiges lives, and null otherwise. The entries it leads to are
// filled one by one, by the first lookup in each section that reaches the arrays.
SectionFigee* SectionsFigees = nullptr;

// Takes effect only inside an IdentifiantsDeSauvegarde, whose arrays the entries point into, and
// only if no other freeze is active. While it lasts the tables must not change: the entries carry
// no version to compare, and a refill could move the arrays they point to.
IdentifiantsFiges::IdentifiantsFiges() {
  if (TableauxActifs == nullptr || SectionsFigees != nullptr) return;
  // Entries of an earlier freeze point to arrays that may have been refilled since, so they are
  // cleared before being put to use.
  Figees = {};
  SectionsFigees = Figees.data();
  Actif = true;
}

IdentifiantsFiges::~IdentifiantsFiges() {
  // An inner object that took no effect must not end the outer one's freeze.
  if (Actif) SectionsFigees = nullptr;
}

// Makes the conversions use arrays for as long as the object lives, so that writing a section does
// not move the referenced tables for each reference. Objects may be nested; the first one owns the
// state.
IdentifiantsDeSauvegarde::IdentifiantsDeSauvegarde() {
  if (TableauxActifs != nullptr) return;  // the outer one serves
  // The arrays keep their room from one save to the next; their contents are read again.
  static std::array<Tableau, NombreSections> tableaux;
  for (Tableau& t : tableaux) {
    // With a null table the comparison in TableauAJour fails, since its callers refuse null
    // tables, and each section is read again at its first use.
    t.Table = nullptr;
    t.Version = 0;
  }
  TableauxActifs = &tableaux;
  Proprietaire = true;
}

IdentifiantsDeSauvegarde::~IdentifiantsDeSauvegarde() {
  if (Proprietaire) TableauxActifs = nullptr;
}

// Lets a caller translate many references of a section by indexing. Null outside a save or without
// a table, so the caller needs another route for that case. A number without a record gives 0, and
// the vector ends at the highest number, so larger references must be tested against its size.
const std::vector<uint32_t>* IdentifiantsParNumero(int32_t Section) {
  void* table = TamponSection(Section);
  if (TableauxActifs == nullptr || table == nullptr) return nullptr;
  return &TableauAJour(Section, table).Identifiants;
}

// Replaces a record number by the identifier of that record, in place. Zero means no reference and
// succeeds unchanged; a number without a record becomes 0 and returns false, so no dangling number
// is written. The current record of the table is the same after the call, whichever route answers.
bool IdentifiantDEnregistrement(uint32_t& Ref, int32_t Section) {
  if (Ref == 0) return true;
  bool trouveFige = false;
  // The return value says whether the frozen entry could answer at all; trouveFige then holds the
  // answer itself.
  if (IdentifiantFige(Ref, Section, trouveFige)) return trouveFige;
  // The range is tested here because an invalid section would give an address outside the array
  // before TamponSection has a chance to throw.
  SectionFigee* figee = SectionsFigees != nullptr && Section >= 1 && Section <= NombreSections
                            ? &SectionsFigees[Section - 1]
                            : nullptr;
  void* table = TamponSection(Section);
  if (table == nullptr) {
    Ref = 0;
    return false;
  }
  if (TableauxActifs != nullptr) {
    // The table is not moved; the status is the one its return to the current record gives.
    const IdentifiantsDeSauvegarde::Tableau& t = TableauAJour(Section, table);
    // With 5 as highest number the arrays have 6 places: a reference to 8 fails the size test, and
    // a reference to 3 fails the second test if record 3 was deleted.
    const bool trouve = Ref < t.Vivants.size() && t.Vivants[Ref] != 0;
    Ref = trouve ? t.Identifiants[Ref] : 0;
    const uint32_t courant = NumeroEnregistrement(table);
    // The route without arrays ends by going back to the current record, so the status it leaves
    // concerns that record and not Ref. The same status is produced here, so that code reading
    // StatutTable sees no difference between the routes.
    if (courant < t.Vivants.size() && t.Vivants[courant] != 0)
      StatutTable = StatutTrouve;
    else
      AllerAEnregistrement(table, courant);  // the table stays on that number: the next lookups leave it so too
    // Keeps the plain addresses, the size and the status for the later lookups of this section.
    // They hold only as long as the arrays are not refilled.
    if (figee != nullptr) *figee = {t.Identifiants.data(), t.Vivants.data(), t.Vivants.size(), true, StatutTable};
    return trouve;
  }
  uint32_t courant = NumeroEnregistrement(table);
  AllerAEnregistrement(table, Ref);
  // The status and the identifier must be taken now: going back to the current record replaces
  // both StatutTable and the buffer.
  bool trouve = StatutTable == StatutTrouve;
  Ref = trouve ? LireCardinalChamp(table) : 0;
  AllerAEnregistrement(table, courant);
  return trouve;
}

namespace {

// The directory of a table asked for many times while it does not change, as a reader
// resolving the references of a whole section asks it: made once the table has been asked
// for SeuilRepertoire times at one version, kept while that version lasts.
struct RepertoireRetenu {
  const void* Table = nullptr;
  uint64_t Version = 0;
  // Requests counted since the table or its version last changed.
  uint32_t Demandes = 0;
  // Empty below the threshold, and also when the identifiers proved too far apart.
  std::optional<RepertoireIdentifiants> Repertoire;
};

// Building a directory reads the whole table, which a few isolated lookups would not repay.
constexpr uint32_t SeuilRepertoire = 64;

// Returns null for the first 63 requests at one version; the 64th builds the directory and is
// already served by it. The result is valid until the table changes, so it is to be used at once
// and not kept.
const RepertoireIdentifiants* RepertoireDeLaTable(int32_t Section, void* Table) {
  static std::unordered_map<int32_t, RepertoireRetenu> retenus;
  RepertoireRetenu& r = retenus[Section];
  const uint64_t version = VersionTable(Table);
  // The record numbers held may be wrong after a change, so the directory is dropped and the count
  // starts again at zero. A caller that alternates changes and lookups therefore stays with the
  // index.
  if (r.Table != Table || r.Version != version) {
    r.Table = Table;
    r.Version = version;
    r.Demandes = 0;
    r.Repertoire.reset();
  }
  if (r.Repertoire) return &*r.Repertoire;
  // Tested for equality and not for a minimum: if the directory is refused at request 64, requests
  // 65 and after do not read the whole table again for the same refusal.
  if (++r.Demandes != SeuilRepertoire) return nullptr;
  r.Repertoire.emplace(Section, false);
  // A directory that is not dense holds no numbers, and its ParLaTable leads back to
  // EnregistrementDIdentifiant, which called this function, so it must not be returned.
  if (!r.Repertoire->EstDense()) r.Repertoire.reset();
  return r.Repertoire ? &*r.Repertoire : nullptr;
}

}  // namespace

// The reverse of IdentifiantDEnregistrement: replaces an identifier by the number of the record
// that bears it. Zero succeeds unchanged; an identifier not found becomes 0 and returns false. In
// a merge the identifier is first translated by TraduireIdentifiant, then searched in the table.
bool EnregistrementDIdentifiant(uint32_t& Ref, int32_t Section, bool Fusion) {
  if (Ref == 0) return true;
  if (Fusion && !TraduireIdentifiant(Ref, Section)) {
    Ref = 0;
    return false;
  }
  // Zero at this point can only come from the translation. It counts as a failure, unlike a
  // reference that was empty from the start.
  if (Ref == 0) return false;
  void* table = TamponSection(Section);
  if (table == nullptr) {
    Ref = 0;
    return false;
  }
  // The directory answers without moving the table. A merge does not use it and searches the index
  // for each translated identifier.
  if (!Fusion)
    if (const RepertoireIdentifiants* r = RepertoireDeLaTable(Section, table)) return r->EnregistrementDIdentifiant(Ref);
  // The search below writes into the buffer and moves the table, so the position is noted first.
  // The number found is read before going back, since the return changes the current number again.
  uint32_t courant = NumeroEnregistrement(table);
  bool trouve = ChercherParIdentifiant(table, Ref) == StatutTrouve;
  Ref = trouve ? NumeroEnregistrement(table) : 0;
  AllerAEnregistrement(table, courant);
  return trouve;
}

// Converts a reference held in a record's bytes, for writing. The field is written even on
// failure, so a reference to a missing record becomes 0 in the record itself.
bool ChampVersIdentifiant(void* Champ, int32_t Section) {
  uint32_t v = LireCardinalChamp(Champ);
  bool ok = IdentifiantDEnregistrement(v, Section);
  EcrireCardinalChamp(Champ, v);
  return ok;
}

// The counterpart for reading: the field holds an identifier before and a record number after, or
// 0 if no record bears it. Applying it twice to one field would take the number for an identifier.
bool ChampVersEnregistrement(void* Champ, int32_t Section, bool Fusion) {
  uint32_t v = LireCardinalChamp(Champ);
  bool ok = EnregistrementDIdentifiant(v, Section, Fusion);
  EcrireCardinalChamp(Champ, v);
  return ok;
}

// Builds an array that gives the record number for an identifier, by direct indexing. For a merge,
// without a table, or when the identifiers are too spread out, the object stays without numbers
// and lookups have to go through ParLaTable. The array is a picture of the table at this moment
// and does not follow later changes.
RepertoireIdentifiants::RepertoireIdentifiants(int32_t Section, bool Fusion) : Section(Section), Fusion(Fusion) {
  void* table = TamponSection(Section);
  if (Fusion || table == nullptr) return;
  const uint32_t nombre = NombreEnregistrements(table);
  // Identifiers are drawn from a counter, so they stay close to the record count; a base
  // whose identifiers are far apart keeps the lookups through the index.
  const uint64_t plafond = 8ull * nombre + 4096;
  const uint32_t courant = NumeroEnregistrement(table);
  // Filled apart from the member, so that a refused directory keeps no half-filled array.
  std::vector<uint32_t> numeros;
  bool dense = true;
  // The stored records in number order, the table not moved until the current record is
  // made current again.
  PourChaqueStocke(table, [&](uint32_t n, const uint8_t* r) {
    const uint32_t id = LireCardinalChamp(r);
    // Identifier 0 stands for no reference and gets no place. After a refusal the walk still goes
    // over the remaining records, which are just skipped.
    if (id == 0 || !dense) return;
    if (id >= plafond) {
      dense = false;
      return;
    }
    // Grows at least to the place needed and otherwise doubles, which limits the copies: at size
    // 8, identifier 8 gives max(9, 16) = 16. New places hold 0, meaning that no record has that
    // identifier.
    if (id >= numeros.size()) numeros.resize(std::max<std::size_t>(id + 1, numeros.size() * 2), 0);
    // If two records bear the same identifier, the one with the higher number remains.
    numeros[id] = n;
  });
  // Comes before the test of dense, so that the table is back on its record in both outcomes.
  AllerAEnregistrement(table, courant);
  if (!dense) return;
  Numeros = std::move(numeros);
  Dense = true;
}

// The :: is needed: the class has a member of the same name, which would hide the free function.
// Fusion is passed on, so that a merge still translates the identifier.
bool RepertoireIdentifiants::ParLaTable(uint32_t& Ref) const {
  return ::EnregistrementDIdentifiant(Ref, Section, Fusion);
}

// Fills the tables of a new base, which must already exist. The calls follow the order of the
// sections, so the default records of earlier sections are in place when those of later ones are
// added.
void AjouterDonneesParDefaut() {
  AjouterCivilitesParDefaut();
  AjouterNiveauParDefaut();
  AjouterBulletinsParDefaut();
  AjouterProfesseurParDefaut();
  AjouterClasseParDefaut();
  AjouterGroupeParDefaut();
  AjouterMatiereParDefaut();
  AjouterPaysParDefaut();
  AjouterPeriodesParDefaut();
  AjouterMotifDAbsenceParDefaut();
}
