// The structure files of a small GEP export shared by the import tests: four subjects, two
// teachers, classes 3A and 3B, one MEF of 3A, the group LAT of both classes, nomenclatures,
// one situation and one school.
#pragma once

#include "EcrivainDBase.h"
#include "KalGEP.h"
#include "KalTablesGEP.h"

#include <QDir>
#include <QTemporaryDir>

// Writes the structure side of a GEP export as small dBase files into a folder and runs the base
// import on such a folder. A test writes the files it needs, calls ImporterDossierGEP, which works
// through global state (mode, graph, working tables), and ends with LibererImportGEP to put that
// state back. The student and guardian files are returned with their fields but no rows: a test
// adds rows built by field name with LigneGEP, then writes the file under the name it needs.
inline void EcrireFichierGEP(const QString& Dossier, const char* Nom, const EcrivainDBase& Fichier) {
  Fichier.Ecrire(QDir(Dossier).filePath(QString::fromLatin1(Nom)));
}

// The whole base import of an export folder into the open base.
inline void ImporterDossierGEP(const QString& Dossier) {
  // The order matters: only ConstruireGrapheGEP is given the folder, so ImporterDonneesGEP relies
  // on the global state set by the two lines before it.
  ModeImportGEP = ImportGEPBase;
  ConstruireGrapheGEP(Dossier);
  ImporterDonneesGEP();
}

// What an import suite leaves: the graph, the working tables, the mode and its folder.
inline void LibererImportGEP(QTemporaryDir*& Dossier) {
  DetruireGrapheGEP();
  DetruireTablesGEP();
  ModeImportGEP = 1;
  // Deleting the QTemporaryDir also removes the folder from disk. The pointer is taken by
  // reference so that the suite's own variable becomes null and a second call deletes nothing.
  delete Dossier;
  Dossier = nullptr;
}

// The files refer to each other by code, so a code changed in one must be changed in the others:
// 3A stands in F_DIV, F_DAF and F_GPD, P1 in F_IND and F_DIV, 3EME with GEN in F_MEF and F_DAF.
inline void EcrireStructureGEP(const QString& Dossier) {
  EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 20}});
  tmt.Ajouter({"FR", "FRANCAIS"}).Ajouter({"MA", "MATHEMATIQUES"}).Ajouter({"ANGL", "ANGLAIS"}).Ajouter({"ESP", "ESPAGNOL"});
  EcrireFichierGEP(Dossier, "F_TMT.DBF", tmt);
  EcrivainDBase ind({{"NUMIND", 'C', 10}, {"AINOMU", 'C', 16}, {"AIPREN", 'C', 16}, {"AICIVI", 'C', 2}});
  ind.Ajouter({"P1", "DUPONT", "Jean", "M."}).Ajouter({"P2", "MARTIN", "Paule", "MM"});
  EcrireFichierGEP(Dossier, "F_IND.DBF", ind);
  EcrivainDBase div({{"DIVCOD", 'C', 8}, {"NUMIND", 'C', 10}});
  // 3A names P1, while 3B leaves NUMIND empty and P2 is named by no class, so both one-sided cases
  // are in the export.
  div.Ajouter({"3A", "P1"}).Ajouter({"3B", ""});
  EcrireFichierGEP(Dossier, "F_DIV.DBF", div);
  EcrivainDBase mef({{"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}, {"MEFLLF", 'C', 40}});
  mef.Ajouter({"3EME", "GEN", "3EME GENERALE"});
  EcrireFichierGEP(Dossier, "F_MEF.DBF", mef);
  EcrivainDBase daf({{"DIVCOD", 'C', 8}, {"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}});
  daf.Ajouter({"3A", "3EME", "GEN"});
  EcrireFichierGEP(Dossier, "F_DAF.DBF", daf);
  EcrivainDBase gro({{"GROCOD", 'C', 8}});
  gro.Ajouter({"LAT"});
  EcrireFichierGEP(Dossier, "F_GRO.DBF", gro);
  EcrivainDBase gpd({{"GROCOD", 'C', 8}, {"DIVCOD", 'C', 8}});
  gpd.Ajouter({"LAT", "3A"}).Ajouter({"LAT", "3B"});
  EcrireFichierGEP(Dossier, "F_GPD.DBF", gpd);
  EcrivainDBase tabn({{"TABNAT", 'C', 2}, {"TABCOD", 'C', 2}, {"TABLIL", 'C', 35}});
  // A TABCOD is unique only together with its TABNAT: 10 occurs under AR and again under CS.
  tabn.Ajouter({"SE", "1", "SCOLAIRE GEP"}).Ajouter({"RG", "2", "DEMI-PENSION GEP"}).Ajouter({"AR", "10", "MERE GEP"});
  tabn.Ajouter({"AR", "20", "PERE GEP"}).Ajouter({"CS", "10", "AGRICULTEUR GEP"});
  EcrireFichierGEP(Dossier, "F_TABN.DBF", tabn);
  EcrivainDBase sit({{"SIT_COD", 'C', 1}, {"SIT_LIB4", 'C', 4}, {"SIT_LIB40", 'C', 40}});
  sit.Ajouter({"1", "MAR", "MARIE GEP"});
  EcrireFichierGEP(Dossier, "F_SIT.DBF", sit);
  EcrivainDBase eto({{"ETOCOD", 'C', 8}, {"ETOSIG", 'C', 6}, {"ETONOM", 'C', 30}, {"ETOCPL", 'C', 5}, {"ETOBDS", 'C', 26}});
  eto.Ajouter({"0750001A", "CLG", "COLLEGE A", "75001", "PARIS"});
  EcrireFichierGEP(Dossier, "F_ETO.DBF", eto);
}

// The fields of F_ELE.DBF in the order of the rows of LigneGEP.
inline EcrivainDBase FichierElevesGEP() {
  std::vector<ChampFixture> champs;
  for (const char* n : {"ELENOET", "ELENOM", "ELEPRE", "ELESEXE", "ELEDEPNAIS", "ELELNAIS", "ELENAT", "ELENONAT",
                        "ELEPUPI", "ELEORPH", "DIVCOD", "ELESLQ", "MEFLCF", "MEFLCM", "ELEREG", "ELEDOUBL", "ELEOPT1",
                        "ELEOPT2", "ELEOPT3", "ELEOPT4", "ELEOPT5", "ELEOPT6", "DIVCOD_AD", "MEFLCF_AD", "MEFLCM_AD",
                        "ETOCOD_AD", "ELEOPT1_AD", "ELEOPT2_AD", "ELEOPT3_AD", "ELEOPT4_AD", "ELEOPT5_AD",
                        "ELEOPT6_AD", "ETOCOD_EP", "ERENO", "ELELI", "ELEALI"})
    champs.push_back({n, 'C', 20});
  // The dates need type D and a width of 8, so they are added outside the loop.
  champs.push_back({"ELEDATNAIS", 'D', 8});
  champs.push_back({"ELEDEE", 'D', 8});
  return EcrivainDBase(champs);
}

// A row: the values by field name, every other field empty.
inline std::vector<std::string> LigneGEP(const EcrivainDBase& Fichier,
                                         std::initializer_list<std::pair<const char*, const char*>> Valeurs) {
  // One empty text per field, so the row always has as many values as the file has columns, in the
  // file's order, whatever the order of Valeurs. A name that matches no field is ignored, and a
  // name given twice keeps its last value.
  std::vector<std::string> ligne(Fichier.Champs.size());
  for (auto [nom, valeur] : Valeurs)
    for (std::size_t i = 0; i < Fichier.Champs.size(); ++i)
      if (Fichier.Champs[i].Nom == nom) ligne[i] = valeur;
  return ligne;
}

// ERENO is also a field of FichierElevesGEP, so a test that ties a student to a guardian row gives
// both the same value.
inline EcrivainDBase FichierResponsablesGEP() {
  std::vector<ChampFixture> champs;
  for (const char* n : {"ERENO", "ERENOM", "EREPRE", "EREADR", "EREADRS", "ERECLD", "ERELCOM", "ERELP1", "ERESITU",
                        "ERECSP", "EREANOM", "EREAPRE", "EREAADR", "EREACLD", "EREALCOM", "ERELP2", "EREASITU",
                        "EREACSP", "ERENP1", "EREPP1", "EREEP1", "ERENP2", "EREPP2", "EREEP2", "ERENP3", "EREPP3", "EREEP3"})
    champs.push_back({n, 'C', 25});
  champs.push_back({"ERETE", 'N', 2});
  champs.push_back({"EREEC", 'N', 2});
  return EcrivainDBase(champs);
}
