// The record callbacks of the GEP files that describe the school's structure: subjects,
// teachers, classes, courses of study (MEF) and their classes, groups and their classes,
// schools, nomenclatures and guardian situations. Each reads its fields as texts, adds the
// record through the model and keeps in the working tables what later files need; each
// returns false so that every record of the file is read.
#pragma once

#include "DBase.h"

bool ImporterF_TMT(TypeFichierDBase& Fichier);
bool ImporterF_IND(TypeFichierDBase& Fichier);
bool ImporterF_DIV(TypeFichierDBase& Fichier);
bool ImporterF_MEF(TypeFichierDBase& Fichier);
bool ImporterF_DAF(TypeFichierDBase& Fichier);
bool ImporterF_GRO(TypeFichierDBase& Fichier);
bool ImporterF_GPD(TypeFichierDBase& Fichier);
bool ImporterF_ETO(TypeFichierDBase& Fichier);
bool ImporterF_TABN(TypeFichierDBase& Fichier);
bool ImporterF_SIT(TypeFichierDBase& Fichier);

// The teacher civility of an AICIVI code ("M." 2, "ML" 3, "MM" 4, case-sensitive), 0 for none.
uint32_t CiviliteGEP(std::string_view AICIVI);
// The enumeration kind of a TABNAT nature (CS 0, AR 1, RG 2, SE 3), -1 for another nature.
int32_t GenreNomenclatureGEP(std::string_view TABNAT);
// The town of a school: ETOCPL and ETOBDS joined by a blank, or ETOBDS alone.
std::string LieuEtablissementGEP(std::string_view ETOCPL, std::string_view ETOBDS);
