// The cell drawing of the service list model: the title cells of the service columns and the
// cells of the current row of ListeServicesCourante, registered with AjouterColonne by the lists.
#pragma once

#include "VCLListeColonnes.h"

#include <QString>

#include <cstdint>
#include <utility>

TProcedureDessin TitreColonneService(const QString& Nom);
void DessinerServiceMatiere(TVekStringList* List, int32_t ACol, int32_t ARow, QRect& Rect, TListVekDrawState State);
void DessinerServiceEleve(TVekStringList* List, int32_t ACol, int32_t ARow, QRect& Rect, TListVekDrawState State);
void DessinerServiceProfesseur(TVekStringList* List, int32_t ACol, int32_t ARow, QRect& Rect, TListVekDrawState State);
void DessinerServiceFacultatif(TVekStringList* List, int32_t ACol, int32_t ARow, QRect& Rect, TListVekDrawState State);
// Widens the subject, class or group, and teacher columns of a list drawn by the procedures above
// from ListeServicesEcran, in that order, to their longest text within Place (the grid's width).
void ElargirColonnesServices(TVekStringList* Liste, int32_t Place);
// The widths the subject and the class or group columns of such a list need for their longest
// text.
std::pair<int32_t, int32_t> LargeursMatiereEtEleveServices(const TVekStringList* Liste);
