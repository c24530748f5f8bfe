// The chooser of the class whose report-card layout is copied.
#pragma once

// "Choisir le modèle d'une classe": the classes in name order, the customised ones in blue;
// true when one was chosen, its record number then in ClasseModelePerso.
bool ChoisirClasseModele();
