-- Cities of the provinces the address fields offer (AreaGroup rows under
-- area 1): choosing a city fills the form's post code from PostCode.
CREATE TABLE AreaCity (
    ID INTEGER NOT NULL PRIMARY KEY,
    ObjID INTEGER DEFAULT 0,
    City VARCHAR(50),
    PostCode VARCHAR(20),
    OrderNo INTEGER DEFAULT 0
);
CREATE INDEX ix_AreaCity_ObjID ON AreaCity (ObjID, OrderNo);
