-- The delivered value lists: the dictionary editor's command "copy the lists"
-- replaces the account set's Pub_TypeList with these rows (the values in
-- Pub_TypeDetail stay).
CREATE TABLE Pub_TypeList (
    ID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER DEFAULT 0,
    OrderNo INTEGER DEFAULT 0,
    Code VARCHAR(50),
    Name VARCHAR(100),
    TblName VARCHAR(50),
    GridType INTEGER DEFAULT 0,
    IsTree INTEGER DEFAULT 0,
    DataField VARCHAR(50),
    NotDropDown INTEGER DEFAULT 0
);
