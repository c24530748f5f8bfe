// A small school base with records in every section, built directly through the table layer,
// and a scripted message box for the tests of the base file.
#pragma once

#include "KalAbsence.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalCalcul.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDepartement.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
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
#include "KalTables.h"
#include "KalTelephoneEleve.h"

#include "Interaction.h"
#include "InteractionScriptee.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <vector>

// Inserts a record as it is and answers its record number.
template <class T>
uint32_t Inserer(T* Table, const T& r) {
  // The table pointer is also its current record: the bytes of r, padding included, replace that
  // record before it is added. The cast to void* keeps compilers from warning when T is not a
  // trivial type.
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  AjouterEnregistrement(Table);
  // An EXPECT reports the failure but lets the function go on, so the number returned after a
  // refused insertion means nothing.
  EXPECT_EQ(StatutTable, StatutTrouve);
  return NumeroEnregistrement(Table);
}

// A T with every byte at 0, padding included, so that two records filled alike are alike byte for
// byte. Default values a constructor may have given are overwritten too; types that need other
// defaults must be set again afterwards, as the services are with ViderService.
template <class T>
T Zero() {
  T r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return r;
}

// A new assignment of Service linked as Liens says, through the model, with these grades by
// student (in student record order); 0 when the assignment is refused.
inline uint32_t NoterDevoir(uint32_t Service, std::span<const PaireServicePeriode> Liens,
                            const std::map<uint32_t, ValeurNote>& Notes, TypeDate Date = 45600,
                            uint16_t Coefficient = 256, bool Optionnel = false) {
  // The assignment is prepared in the table's current record, which CreerDevoir then takes up;
  // clearing it first keeps fields of the previous assignment from slipping in.
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = Date;
  TableDevoirs->Coefficient = Coefficient;
  TableDevoirs->Optionnel = Optionnel ? 1 : 0;
  const bool cree = CreerDevoir(Service, Liens);
  EXPECT_TRUE(cree);
  if (!cree) return 0;
  // Read at once, while the new assignment is still the current record of its table; each grade
  // then points to this number.
  const uint32_t d = NumeroEnregistrement(TableDevoirs);
  // A std::map goes through its keys in increasing order, which gives the student order promised
  // above however the caller listed the grades.
  for (const auto& [eleve, note] : Notes) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = note;
    TableNotesDEleve->Eleve = eleve;
    TableNotesDEleve->Devoir = d;
    EXPECT_TRUE(AjouterNoteDEleve());
  }
  return d;
}

// The same, linked to Service alone in Periode.
inline uint32_t NoterDevoir(uint32_t Service, const std::map<uint32_t, ValeurNote>& Notes, TypeDate Date = 45600,
                            uint16_t Coefficient = 256, bool Optionnel = false, uint32_t Periode = 1) {
  // The span points to this local pair, so it is valid only during the call. Passing a span rather
  // than a map is what picks the other overload and avoids a recursion.
  const PaireServicePeriode lien{Service, Periode};
  return NoterDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1), Notes, Date, Coefficient, Optionnel);
}

// These are globals, so a value left by one test would still hold in the next one run by the same
// process. A new global that changes how a base is loaded or edited belongs here too.
inline void ReinitialiserEtat() {
  EchecChargement = false;
  RefusChargement = false;
  ModeConversion = false;  // left set by a merge
  ModeCopieProfesseur = false;
  EstCopieProfesseur = false;
  EntreeEnseignant = false;
  ProfesseurCourant = 0;
  IdentifiantProprietaire = 0;
  MasquerAutresProfs = 0;
}

// Every section gets records; identifiers differ from record numbers (a missed conversion
// shows), and some are inserted out of identifier order.
inline void RemplirBaseExemple() {
  // State first, then the tables, then the records. Links below are record numbers returned by
  // Inserer, so a record must be inserted before the ones that refer to it.
  ReinitialiserEtat();
  CreerToutesTables();
  IdentifiantBase = 4321;
  NomBaseOrigine = "Lycée.kal";
  DebutAnneeScolaire = 45537;
  NomEtablissement = "Lycée Victor Hugo";
  AnneeScolaire = "2024-2025";
  DemiJourneesOuvrees[0] = 1;
  // A single element is set well inside the array, so a block read back short or shifted no longer
  // matches; the password byte below works the same way.
  EnTeteDocuments[620] = 7;
  ModesConsultation[0].MotDePasse[3] = 0x5A;
  ModesConsultation[1].Droits.Ecartis = 1;
  ModeEcartis = 1;
  EcartHaut = 3;

  // The variable is reused for the second title, so fields not set again carry over. The same
  // habit runs through the whole function: check what an earlier record left before adding a
  // field.
  auto civ = Zero<TypeCivilite>();
  civ.Identifiant = 12;
  civ.Libelle = "Mme";
  uint32_t civMme = Inserer(TableCivilites, civ);
  civ.Identifiant = 11;
  civ.Libelle = "M.";
  Inserer(TableCivilites, civ);

  auto niv = Zero<TypeNiveau>();
  niv.Identifiant = 21;
  niv.Nom = "2nde";
  uint32_t niveau = Inserer(TableNiveaux, niv);

  auto bul = Zero<TypeBulletin>();
  bul.Identifiant = 31;
  bul.Nom = "Standard";
  bul.NombreRubriquesProfesseurs = 3;
  bul.RubriquesConseil[5].Libelle = "Décision";
  // Bits 1, 2 and 3 are set (2 + 4 + 8 = 14) and bit 0 is clear. The entry filled is the sixth,
  // the ones before it staying empty.
  bul.RubriquesConseil[5].Periodes = 0x000E;
  bul.AfficherDateConseil = 1;
  bul.NomEnTete = "Orvane";
  uint32_t bulletin = Inserer(TableBulletins, bul);

  auto prof = Zero<TypeProfesseur>();
  prof.Identifiant = 41;
  prof.Nom = "Martin";
  prof.Prenom = "Anne";
  // The link is the record number of "Mme", not its identifier 12. This holds for every link in
  // this function.
  prof.Civilite = civMme;
  prof.MotDePasse[0] = 0xAB;
  uint32_t professeur = Inserer(TableProfesseurs, prof);

  auto cla = Zero<TypeClasse>();
  cla.Identifiant = 52;
  cla.Visible = 1;
  cla.Nom = "2nde B";
  cla.Bulletin = bulletin;
  cla.Niveau = niveau;
  cla.ProfesseurPrincipal = professeur;
  cla.DatesConseil[1] = 45600.5;
  uint32_t classeB = Inserer(TableClasses, cla);
  // Class 51 comes after class 52 and keeps its report card, level, main teacher and council date;
  // only the identifier and the name differ.
  cla.Identifiant = 51;
  cla.Nom = "2nde A";
  uint32_t classeA = Inserer(TableClasses, cla);

  auto gro = Zero<TypeGroupe>();
  gro.Identifiant = 61;
  gro.Nom = "Latin";
  gro.Visible = 1;
  gro.TypeNotation = 4;
  uint32_t groupe = Inserer(TableGroupes, gro);
  // A group with no student yet keeps its class link after loading.
  gro.Identifiant = 62;
  gro.Nom = "Grec";
  uint32_t groupeSansEleve = Inserer(TableGroupes, gro);

  auto meta = Zero<TypeMetaMatiere>();
  meta.Identifiant = 71;
  meta.Nom = "Langues";
  meta.Couleur = 0xFFFF;
  uint32_t metaMatiere = Inserer(TableMetaMatieres, meta);

  auto sur = Zero<TypeSurMatiere>();
  sur.Identifiant = 81;
  sur.Libelle = "Sciences";
  uint32_t surMatiere = Inserer(TableSurMatieres, sur);

  auto mat = Zero<TypeMatiere>();
  mat.Identifiant = 91;
  mat.Code = "ANG";
  mat.Libelle = "Anglais";
  // The top bit is set, so the value would turn negative in a signed 32-bit field.
  mat.Couleur = 0x80000001u;
  mat.MetaMatiere = metaMatiere;
  uint32_t matiere = Inserer(TableMatieres, mat);

  auto sm = Zero<TypeSousMatiere>();
  sm.Identifiant = 101;
  sm.Matiere = matiere;
  sm.Libelle = "Oral";
  uint32_t sousMatiere = Inserer(TableSousMatieres, sm);

  auto rnm = Zero<TypeRelationNiveauMetaMatiere>();
  rnm.Identifiant = 111;
  rnm.Niveau = niveau;
  rnm.MetaMatiere = metaMatiere;
  rnm.Affichee = 1;
  Inserer(TableRelationsNiveauMetaMatiere, rnm);

  auto rpm = Zero<TypeRelationProfMetaMatiere>();
  rpm.Identifiant = 121;
  rpm.Professeur = professeur;
  rpm.MetaMatiere = metaMatiere;
  rpm.Niveau = niveau;
  Inserer(TableRelationsProfMetaMatiere, rpm);

  auto mef = Zero<TypeMEF>();
  mef.Identifiant = 131;
  mef.LibelleLong = "SECONDE GENERALE";
  uint32_t formation = Inserer(TableMEF, mef);

  auto rcm = Zero<TypeRelationClasseMEF>();
  rcm.Identifiant = 141;
  rcm.Classe = classeA;
  rcm.MEF = formation;
  Inserer(TableRelationsClasseMEF, rcm);

  auto rmm = Zero<TypeRelationMatiereMEF>();
  rmm.Identifiant = 151;
  rmm.Matiere = matiere;
  rmm.MEF = formation;
  rmm.Drapeau = 2;
  // The number is kept because service 281 refers to this very link, not only to its subject.
  uint32_t matiereMEF = Inserer(TableRelationsMatiereMEF, rmm);

  auto eta = Zero<TypeEtablissement>();
  eta.Identifiant = 161;
  eta.Nom = "Collège Jules Ferry";
  uint32_t etablissement = Inserer(TableEtablissements, eta);

  auto pays = Zero<TypePays>();
  pays.Identifiant = 171;
  pays.Code = "100";
  pays.Nom = "France";
  pays.Nationalite = "Française";
  uint32_t france = Inserer(TablePays, pays);

  auto dep = Zero<TypeDepartement>();
  dep.Identifiant = 181;
  dep.Code = "29";
  dep.Nom = "Finistère";
  uint32_t departement = Inserer(TableDepartements, dep);

  auto lieu = Zero<TypeLieu>();
  lieu.Identifiant = 191;
  lieu.Departement = departement;
  lieu.Pays = france;
  lieu.Nom = "Brest";
  uint32_t brest = Inserer(TableLieux, lieu);

  auto enu = Zero<TypeEnumeration>();
  enu.Identifiant = 201;
  enu.Libelle = "Externe";
  enu.Genre = 2;
  // This one record serves twice: as the category of the first guardian and as the regime of the
  // students.
  uint32_t regime = Inserer(TableEnumerations, enu);

  auto sit = Zero<TypeSituation>();
  sit.Identifiant = 211;
  sit.Code = "M";
  sit.Libelle = "Marié(e)";
  uint32_t situation = Inserer(TableSituations, sit);

  auto resp = Zero<TypeResponsable>();
  resp.Identifiant = 221;
  resp.EnfantsACharge = 2;
  // The two halves are filled differently: the first has a name, a situation and a category, the
  // second only a title and the recipient mark. Mixing them up on reading would therefore show.
  resp.Parties[0].Nom = "Le Gall";
  resp.Parties[0].Situation = situation;
  resp.Parties[0].Categorie = regime;
  resp.Parties[1].Civilite = civMme;
  resp.Parties[1].Destinataire = 1;
  uint32_t responsable = Inserer(TableResponsables, resp);

  auto ele = Zero<TypeEleve>();
  ele.Identifiant = 232;
  ele.Nom = "Le Gall";
  ele.Prenoms = "Yann";
  ele.DateNaissance = 39000;
  ele.LieuNaissance = brest;
  ele.Nationalite = france;
  ele.Annees[0].Etablissement = etablissement;
  ele.Annees[1].MEF = formation;
  ele.Annees[1].Regime = regime;
  // Annees[1] holds the MEF, regime and class, while Annees[0] holds only a school. The option
  // record below uses Annee = 1 for the same entry.
  ele.Annees[1].Classe = classeA;
  ele.Responsable = responsable;
  ele.NumeroExterne = 987654;
  uint32_t yann = Inserer(TableEleves, ele);
  // The second student keeps all the rest of the first, guardian and NumeroExterne included, so
  // two students share one guardian record.
  ele.Identifiant = 231;
  ele.Prenoms = "Maïwenn";
  ele.Annees[1].Classe = classeB;
  uint32_t maiwenn = Inserer(TableEleves, ele);

  auto tel = Zero<TypeTelephoneEleve>();
  tel.Identifiant = 241;
  tel.Eleve = maiwenn;
  tel.Rang = 1;
  tel.TelephonePersonnel = "02 98 00 00 00";
  Inserer(TableTelephonesEleve, tel);

  auto opt = Zero<TypeRelationMatiereEleve>();
  opt.Identifiant = 251;
  opt.Annee = 1;
  opt.Matiere = matiere;
  opt.Eleve = yann;
  opt.Rang = 1;
  Inserer(TableRelationsMatiereEleve, opt);

  auto app = Zero<TypeRelationClasseEleve>();
  app.Identifiant = 261;
  app.Classe = classeA;
  app.Eleve = yann;
  // Only Yann has a membership record, left open at its end; Maïwenn's class is known from her
  // student record alone.
  app.Fin = FinAppartenanceOuverte;
  Inserer(TableRelationsClasseEleve, app);

  auto per = Zero<TypePeriode>();
  per.Identifiant = 1;
  per.Nom = "Trimestre1";
  per.TypeNotation = 1;
  uint32_t trimestre1 = Inserer(TablePeriodes, per);
  // The second period keeps TypeNotation from the first, and its identifier 7 leaves a gap after
  // 1, so identifier and record number part ways here too.
  per.Identifiant = 7;
  per.Nom = "Bac blanc";
  per.Libre = 1;
  per.Cloturee = 1;
  Inserer(TablePeriodes, per);

  auto ser = Zero<TypeService>();
  // Needed after Zero because an empty service is not all zeros: EstService, for one, has to be
  // put back to 0 by hand for the sub-service.
  ViderService(ser);
  ser.Identifiant = 281;
  ser.Matiere = matiere;
  ser.Professeur = professeur;
  ser.Classe = classeA;
  ser.SurMatiere = surMatiere;
  ser.RelationMatiereMEF = matiereMEF;
  ser.Ordre = 3;
  uint32_t service = Inserer(TableServices, ser);
  // A main service is its own parent, and its number exists only once it has been inserted. The
  // link is therefore written in a second step, while the record is still current and before
  // another service is inserted.
  TableServices->Parent = service;
  ModifierEnregistrement(TableServices);
  ViderService(ser);
  ser.Identifiant = 282;
  // A sub-service: EstService is 0, Parent names the main service, and Matiere then holds the
  // number of a sub-subject instead of a subject.
  ser.EstService = 0;
  ser.Parent = service;
  ser.Matiere = sousMatiere;
  ser.Professeur = professeur;
  ser.Classe = classeA;
  ser.Coefficient = 512;
  uint32_t sousService = Inserer(TableServices, ser);
  ViderService(ser);
  ser.Identifiant = 283;
  ser.Matiere = matiere;
  ser.Professeur = professeur;
  // A group service has a group and no class set, and like the class service above it is made its
  // own parent after insertion.
  ser.Groupe = groupe;
  uint32_t serviceGroupe = Inserer(TableServices, ser);
  TableServices->Parent = serviceGroupe;
  ModifierEnregistrement(TableServices);
  // The part of the group service for class B: it keeps the group, subject and teacher still in
  // ser, names the group service as Parent, and is attached to the service of class A through
  // Rattachement.
  ser.Identifiant = 284;
  ser.Classe = classeB;
  ser.Parent = serviceGroupe;
  ser.Rattachement = service;
  Inserer(TableServices, ser);

  auto rps = Zero<TypeRelationPeriodeService>();
  rps.Identifiant = 291;
  rps.Service = service;
  rps.Periode = trimestre1;
  rps.PoidsPlusHaute = 256;
  rps.Arrondi = 2;
  // Kept because the student's result below hangs on this service and period pair, not on the
  // service itself.
  uint32_t lien = Inserer(TableRelationsPeriodeService, rps);

  auto res = Zero<TypeRelationEleveService>();
  res.Identifiant = 301;
  res.Eleve = yann;
  res.Lien = lien;
  res.Note = -128;
  Inserer(TableRelationsEleveService, res);

  auto dev = Zero<TypeDevoir>();
  dev.Identifiant = 311;
  dev.Service = service;
  dev.Date = 45600;
  dev.Coefficient = 256;
  dev.Texte = "DS 1";
  dev.Moyenne = -2;  // the statistics come from the grades, at the end
  dev.Optionnel = 1;
  uint32_t devoir1 = Inserer(TableDevoirs, dev);
  // The second assignment differs by its identifier and its service, the sub-service; text, date,
  // coefficient and the optional mark are carried over.
  dev.Identifiant = 312;
  dev.Service = sousService;
  uint32_t devoir2 = Inserer(TableDevoirs, dev);

  auto rds = Zero<TypeRelationDevoirService>();
  rds.Identifiant = 321;
  rds.Devoir = devoir1;
  rds.Service = service;
  rds.Periode = trimestre1;
  Inserer(TableRelationsDevoirService, rds);
  // Periode is not set again, so both assignments are linked to the first trimester.
  rds.Identifiant = 322;
  rds.Devoir = devoir2;
  rds.Service = sousService;
  Inserer(TableRelationsDevoirService, rds);

  auto rgc = Zero<TypeRelationGroupeClasse>();
  rgc.Identifiant = 331;
  // Only the group without students gets a class link; the Latin group gets a student instead,
  // just below. Each group thus tests one kind of link without the other.
  rgc.Groupe = groupeSansEleve;
  rgc.Classe = classeB;
  Inserer(TableRelationsGroupeClasse, rgc);

  auto rge = Zero<TypeRelationGroupeEleve>();
  rge.Identifiant = 341;
  rge.Groupe = groupe;
  rge.Eleve = maiwenn;
  Inserer(TableRelationsGroupeEleve, rge);

  auto note = Zero<TypeNoteDEleve>();
  // Grades have no identifier set. The one of the second assignment is inserted first, and the
  // other is negative, so both storage order and sign have to survive.
  note.Note = 3840;
  note.Eleve = yann;
  note.Devoir = devoir2;
  Inserer(TableNotesDEleve, note);
  note.Note = -3;
  note.Devoir = devoir1;
  Inserer(TableNotesDEleve, note);

  auto appr = Zero<TypeAppreciation>();
  appr.Identifiant = 361;
  appr.Eleve = yann;
  appr.Service = service;
  appr.Periode = trimestre1;
  appr.Rubrique = 2;
  appr.Texte = "Très bon trimestre.";
  Inserer(TableAppreciations, appr);

  auto sim = Zero<TypeSimulation>();
  sim.Identifiant = 371;
  sim.Nom = "Essai";
  uint32_t simulation = Inserer(TableSimulations, sim);

  auto coef = Zero<TypeCoefficientGeneral>();
  coef.Identifiant = 381;
  coef.Matiere = matiere;
  coef.Simulation = simulation;
  coef.Coefficient = 768;
  // The simulation is tied to a subject here and to class B below, so both records need its
  // number.
  Inserer(TableCoefficientsGeneraux, coef);

  auto rcs = Zero<TypeRelationClasseSimulation>();
  rcs.Identifiant = 391;
  rcs.Simulation = simulation;
  rcs.Classe = classeB;
  Inserer(TableRelationsClasseSimulation, rcs);

  auto jf = Zero<TypeJourFerie>();
  jf.Identifiant = 401;
  jf.Debut = 45650;
  jf.Fin = 45660;
  Inserer(TableJoursFeries, jf);

  auto motif = Zero<TypeMotifDAbsence>();
  motif.Identifiant = 411;
  motif.Libelle = "Maladie";
  uint32_t maladie = Inserer(TableMotifsDAbsence, motif);

  auto seq = Zero<TypeSequenceAbsence>();
  seq.Nom = "S0";
  // The start is a fraction of a day, 13 / 24 or about 0.542, matching the text "13:00". The 13.0
  // matters: with integers the division would give 0. S0 is inserted before M1 although it starts
  // later.
  seq.Debut = 13.0 / 24;
  seq.TexteDebut = "13:00";
  seq.Genre = 2;
  Inserer(TableSequencesAbsence, seq);
  seq.Nom = "M1";
  seq.Debut = 8.0 / 24;
  seq.TexteDebut = "08:00";
  seq.Genre = 0;
  Inserer(TableSequencesAbsence, seq);

  auto abs = Zero<TypeAbsence>();
  abs.Identifiant = 421;
  // Absences store the student and the reason as signed numbers, unlike the other links, hence the
  // casts.
  abs.Eleve = static_cast<int32_t>(maiwenn);
  abs.Motif = static_cast<int32_t>(maladie);
  // Day number plus time of day: from 45610.333 to about 45610.542, that is from the start of M1
  // to the start of S0 on one day.
  abs.Debut = 45610 + 8.0 / 24;
  abs.Fin = 45610 + 13.0 / 24;
  abs.Duree = 1;
  Inserer(TableAbsences, abs);

  // Sections count from 1 and their slots are looked up. Values from 1001 up stay above the
  // identifiers given here, the highest being 421, and differ from one section to the next, so a
  // swap would show. Keep new identifiers below them.
  for (int32_t s = 1; s <= NombreSections; ++s) DerniersIdentifiants[SlotDeSection(s)] = 1000 + s;
  // A load recomputes them: stored as the grades give them, the base reads back as written.
  CalculerStatistiquesDevoirs();
}
